/*
 * Runs tables of texts through readsAsNumber() and pointNumberKind() and compares the answers,
 * naming the text when one differs. The first table covers accepted forms, refused ones and an
 * exponent too small for a double; the second has a text for every PointNumberKind and both edges
 * of the 32-bit range.
 */
#include "csvfile/csv_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CsvNumberTest, OnlyWhatTheHp71ReadsAsTheSameNumberIsANumber) {
  struct Case {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"5000.1", true, 5000.1},
      // As spreadsheets write them.
      {"  5000.1 ", true, 5000.1},
      {"+5000.1", true, 5000.1},
      {"5000.", true, 5000},
      {".5", true, 0.5},
      {"-.5", true, -0.5},
      {"-3", true, -3},
      {"1E-05", true, 1e-5},
      {"2.5e+3", true, 2500},
      {"1E-999", true, 0},
      // What the HP-71 would read otherwise, or not at all.
      {"", false, 0},
      {"   ", false, 0},
      {"5000.1x", false, 0},
      {"7abc", false, 0},
      {"5 000.1", false, 0},
      {"5000,1", false, 0},
      {"1,234.5", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"1E", false, 0},
      {"1E+", false, 0},
      {"1D3", false, 0},
      {"--5", false, 0},
      {"5-", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"\t5", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(c.number, readsAsNumber(c.text, &value)) << c.text;
    // For a refused text only the answer counts; what value then holds is left open.
    if (c.number) {
      EXPECT_EQ(c.value, value) << c.text;
    }
  }
  // NULs never reach the HP-71.
  double kept = 0;
  // The length 7 keeps the constructor from stopping at the NUL. The literal is in two parts
  // because \0 directly before 01 would be read as the single octal escape \001.
  EXPECT_TRUE(readsAsNumber(std::string("30\0"
                                        "01.1",
                                        7),
                            &kept));
  EXPECT_EQ(3001.1, kept);
  double huge = 0;
  // A number too large for a double is still a number, and its sign must survive the overflow.
  EXPECT_TRUE(readsAsNumber("-1E999", &huge));
  EXPECT_TRUE(std::isinf(huge) && huge < 0);
}

TEST(CsvNumberTest, APointNumberIsAWholeNumberFromOneUp) {
  // The text 007 takes the way for up to nine plain digits; 2147483647 has ten and goes through a
  // double, which holds every 32-bit integer exactly.
  struct Case {
    const char* text;
    PointNumberKind kind;
    int32_t number;
  } cases[] = {
      {"7", PointNumberKind::kPoint, 7},
      {" 7 ", PointNumberKind::kPoint, 7},
      {"+7", PointNumberKind::kPoint, 7},
      {"007", PointNumberKind::kPoint, 7},
      {"7.", PointNumberKind::kPoint, 7},
      {"7.000", PointNumberKind::kPoint, 7},
      {"1E3", PointNumberKind::kPoint, 1000},
      {"2147483647", PointNumberKind::kPoint, 2147483647},
      {"", PointNumberKind::kEmpty, 0},
      {"7abc", PointNumberKind::kNotANumber, 0},
      {"Point", PointNumberKind::kNotANumber, 0},
      {"2.5", PointNumberKind::kNotWhole, 0},
      {"0.5", PointNumberKind::kNotWhole, 0},
      {"0", PointNumberKind::kBelowOne, 0},
      {"-3", PointNumberKind::kBelowOne, 0},
      {"-2147483648", PointNumberKind::kBelowOne, 0},
      {"-2147483649", PointNumberKind::kBeyond32Bits, 0},
      {"2147483648", PointNumberKind::kBeyond32Bits, 0},
      {"1E999", PointNumberKind::kBeyond32Bits, 0},
  };
  for (const Case& c : cases) {
    // Texts that are no point number must give 0, so starting from -1 shows whether the function
    // sets it.
    int32_t number = -1;
    EXPECT_EQ(c.kind, pointNumberKind(c.text, &number)) << c.text;
    EXPECT_EQ(c.number, number) << c.text;
  }
}

}  // namespace
