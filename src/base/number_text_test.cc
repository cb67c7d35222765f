/*
 * Checks the text and number helpers with tables of short inputs, from ordinary numbers to texts
 * that break off early or run past the integer limits. The rounding table feeds numericValue into
 * roundToInt32 and also calls int32Value, so the two routes have to agree on each row.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NumberTextTest, RemoveBlanksKeepsEverythingElse) {
  EXPECT_EQ("ABC", removeBlanks(" A B  C "));
  EXPECT_EQ("A\tB", removeBlanks("A\t B"));
  EXPECT_EQ("", removeBlanks("   "));
}

TEST(NumberTextTest, DecimalText) {
  EXPECT_EQ(" 12", decimalText(12));
  EXPECT_EQ(" 0", decimalText(0));
  EXPECT_EQ("-5", decimalText(-5));
  EXPECT_EQ("-2147483648", decimalText(-2147483648LL));
}

TEST(NumberTextTest, NumericValue) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {" 2 5 0", 250},
      {"\t1\r\n2", 12},
      {"-5", -5},
      {"+7", 7},
      {"--5", 0},
      {"-", 0},
      {".", 0},
      {".5", 0.5},
      {"-.25", -0.25},
      {"5.", 5},
      {"1E3", 1000},
      {"1e-2", 0.01},
      {"2D2", 200},
      {"2d+2", 200},
      {"1E", 1},
      {"1E+", 1},
      {"3.5E2x", 350},
      {"1 E 2", 100},
      {"12,5", 12},
      {"1.2.3", 1.2},
      {"5000.12345679", 5000.12345679},
  };
  // Blanks go before the scan starts, so "1 E 2" is 100, whereas the comma in "12,5" ends the
  // number at 12. A second sign, as in "--5", leaves no digit to read and gives 0.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, numericValue(c.text)) << c.text;
  EXPECT_TRUE(std::isinf(numericValue("1E999")));
  EXPECT_LT(numericValue("-1E999"), 0);
}

TEST(NumberTextTest, RoundsHalvesToEven) {
  struct Case {
    const char* text;
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
    // before the minus applies.
    int32_t value;
    bool inRange;
  } cases[] = {
      {"12.5", 12, true},
      {"13.5", 14, true},
      {"-12.5", -12, true},
      {"0.5", 0, true},
      {"12.4999", 12, true},
      {"12abc", 12, true},
      {"abc", 0, true},
      {"2147483647", 2147483647, true},
      {"2147483648", 2147483647, false},
      {"-2147483648", -2147483647 - 1, true},
      {"-2147483649", -2147483647 - 1, false},
      {"1E999", 2147483647, false},
      {"9999999999", 2147483647, false},
  };
  for (const Case& c : cases) {
    // No row expects -1, so a call that left its output untouched would fail.
    int32_t v = -1;
    EXPECT_EQ(c.inRange, roundToInt32(numericValue(c.text), &v)) << c.text;
    EXPECT_EQ(c.value, v) << c.text;
    EXPECT_EQ(c.value, int32Value(c.text)) << c.text;
  }
  int16_t w;
  // 20.5 lies halfway and goes to the even 20.
  EXPECT_TRUE(roundToInt16(20.5, &w));
  EXPECT_EQ(20, w);
  EXPECT_FALSE(roundToInt16(40000, &w));
  EXPECT_EQ(32767, w);
  int32_t n = 5;
  EXPECT_FALSE(roundToInt32(NAN, &n));
  EXPECT_EQ(0, n);
}

TEST(NumberTextTest, UpperCaseChangesOnlyAtoZ) {
  EXPECT_EQ("JOB12.TXT", upperCase("job12.txt"));
  // In Latin-1 the first two bytes are the small and the capital form of one letter; both stay,
  // and just the z changes.
  EXPECT_EQ("\xe9\xc9-Z_", upperCase("\xe9\xc9-z_"));
}
