/*
 * The tests cover the blank, sign and case helpers, the reading of numbers and the rounding to 32
 * and 16 bits. Their main concern is that numericValue, which does short numbers with integer
 * arithmetic, returns bit for bit what numericValueByStrtod returns. Tables fix known values and
 * the limits of the quick way, and random texts then compare the two readings with each other.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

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
  // This comparison tolerates a few units in the last place; exact bits are the matter of the next
  // test. "--5" is 0 because no digit follows the first sign, and "1E+" stays 1 because an
  // exponent without digits adds nothing.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, numericValue(c.text)) << c.text;
  EXPECT_TRUE(std::isinf(numericValue("1E999")));
  EXPECT_LT(numericValue("-1E999"), 0);
}

/// The very same double, sign of zero and NaN included.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberTextTest, QuickReadingGivesWhatStrtodGives) {
  // The forms the HP-71 sends, the edges of the quick reading (17 digits,
  // 2^53, a power of ten of 22) and what lies beyond them.
  const char* table[] = {
      "5000.1234",
      "-3000.5000",
      "101.250",
      "-999999",
      "0",
      "-0",
      "-0.000",
      "0E999",
      "-0E-999",
      "+.5",
      "1.",
      "00000000000000000000012.5",
      "0.1",
      "0.3",
      "2.2250738585072014E-308",
      "4.9E-324",
      "1.7976931348623157E308",
      "1E22",
      "1E23",
      "1E-22",
      "1E-23",
      "9007199254740992",
      "9007199254740993",
      "9007199254740992E1",
      "12345678901234567",
      "123456789012345678",
      "0.12345678901234567",
      "1.00000000000000000000001",
      "5000.123400000000000",
      "1E0000000000000000005",
      "1E99999999999",
      "1E-99999999999",
      "1 2 . 3 E - 2",
      "-\t7\r\n.5",
      "1.5E",
      "1.5E+",
      "1.5Ex",
      "1.5D3",
      "2e-3",
      "3.14159265358979",
      "123456.789012",
      "8.589973e9",
      "89255.0e-22",
      "4.35679e-21",
      "5E-324",
      "2.4703282292062327E-324",
  };
  // 9007199254740993 is 2^53 + 1: it has only 16 digits but is still handed to strtod. "1E23" goes
  // there for its power of ten, while "0E999" is settled as zero before the power is looked at. A
  // plain == would let -0 pass for 0, hence the comparison of bits.
  for (const char* t : table) {
    EXPECT_TRUE(sameBits(numericValueByStrtod(t), numericValue(t))) << t;
  }

  // Random texts made of the characters numbers are made of, and random
  // coordinates with up to seventeen digits and any exponent.
  std::mt19937_64 random(24);
  // The repeated zeros make leading and trailing zeros more frequent. The fixed seed gives the
  // same texts on every run, so a failure can be repeated.
  const char alphabet[] = "0123456789000.+-eEdD \t";
  for (int i = 0; i < 200000; ++i) {
    std::string t;
    size_t length = random() % 24;
    // The - 1 keeps the terminating NUL of the array out of the texts.
    for (size_t k = 0; k < length; ++k) t += alphabet[random() % (sizeof alphabet - 1)];
    ASSERT_TRUE(sameBits(numericValueByStrtod(t), numericValue(t))) << t;
  }
  for (int i = 0; i < 200000; ++i) {
    std::string t = random() % 4 == 0 ? "-" : "";
    t += std::to_string(random() % 100000000000ULL);
    // The point lands anywhere from after the first character to the very end, so "-.5" and "5."
    // forms occur too. Up to eleven digits here and nine from the next line can pass the limit of
    // 17.
    t.insert(t.size() - random() % t.size(), ".");
    t += std::to_string(random() % 1000000000ULL).substr(0, random() % 10);
    // Exponents run from -350 to 349, past both ends of what a double can hold.
    if (random() % 3 == 0) t += "E" + std::to_string(static_cast<int>(random() % 700) - 350);
    ASSERT_TRUE(sameBits(numericValueByStrtod(t), numericValue(t))) << t;
  }
}

TEST(NumberTextTest, RoundsHalvesToEven) {
  struct Case {
    const char* text;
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
    // No row expects -1, so a result that was never written would show.
    int32_t v = -1;
    EXPECT_EQ(c.inRange, roundToInt32(numericValue(c.text), &v)) << c.text;
    EXPECT_EQ(c.value, v) << c.text;
    // int32Value drops the range flag but must stop at the same bounds: 2147483648 gives
    // 2147483647 in both.
    EXPECT_EQ(c.value, int32Value(c.text)) << c.text;
  }
  int16_t w;
  EXPECT_TRUE(roundToInt16(20.5, &w));
  EXPECT_EQ(20, w);
  EXPECT_FALSE(roundToInt16(40000, &w));
  EXPECT_EQ(32767, w);
  int32_t n = 5;
  // A NaN fails every comparison with the bounds, so it needs its own check before the cast to an
  // integer.
  EXPECT_FALSE(roundToInt32(NAN, &n));
  EXPECT_EQ(0, n);
}

TEST(NumberTextTest, UpperCaseChangesOnlyAtoZ) {
  EXPECT_EQ("JOB12.TXT", upperCase("job12.txt"));
  // Codes above 127 stay as they are, whatever letters a character set gives them.
  EXPECT_EQ("\xe9\xc9-Z_", upperCase("\xe9\xc9-z_"));
}
