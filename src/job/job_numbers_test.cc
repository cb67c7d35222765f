/*
 * Checks how number texts are read, compared and rewritten, by running tables of cases through
 * readNumber, sameNumber and withDecimals. Each check adds its input text to the failure message,
 * so a failing row names itself. The cases lean on the limits: missing digits, signed zero,
 * fifteen digits and more, exponents.
 */
#include "job/job_numbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(JobNumbersTest, ReadsOnlyWholeNumbers) {
  struct Case {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"5000.1234", true, 5000.1234},
      {" -12.5 ", true, -12.5},
      {"+7", true, 7},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1e3", true, 1000},
      {"-999999", true, -999999},
      {"", false, 0},
      {"  ", false, 0},
      {"abc", false, 0},
      {"12abc", false, 0},
      {"1e", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(c.number, readNumber(c.text, &value)) << c.text;
    if (c.number) {
      // Compared only for texts that count as numbers: the 0 in the refused rows is a filler, and
      // the test says nothing about what *value holds after a refusal.
      EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    }
  }
}

TEST(JobNumbersTest, ReadsTheValueStrtodReads) {
  // Plain decimals are read in one pass of their own; each must give the
  // very double strtod gives, at the edge of 15 digits and beyond it.
  const char* texts[] = {
      "5000.1234",
      "-5000.1234",
      "0.1",
      "-0",
      "-0.0",
      "0.000000000000001",
      "999999999999999",
      "99999999.9999999",
      "9999999999999999",
      "0.1000000000000000055511151231257827",
      "123456789012345.",
      ".123456789012345",
      "5000.12345678",
      "  12.5",
      "+12.5",
      "1e-400",
      "1e400",
      "7.",
  };
  for (const char* text : texts) {
    // Starts at 1, a value no text in the table has, so a call that returns true without storing
    // anything fails the comparison.
    double value = 1;
    ASSERT_TRUE(readNumber(text, &value)) << text;
    double expected = std::strtod(text, nullptr);
    // The bytes are compared because == takes 0.0 and -0.0 for equal, and "-0" has to keep its
    // sign.
    EXPECT_EQ(0, std::memcmp(&expected, &value, sizeof value)) << text << " " << value;
  }
}

TEST(JobNumbersTest, SameNumberComparesDecimalsExactly) {
  struct Case {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"5000.1234", "5000.12340000", true},
      {"1", "1.0", true},
      {"0", "-0.00000000", true},
      {"007", "7", true},
      {"1e3", "1000", true},
      {"12", "12.0", true},
      {"0.1", "0.10000000000000001", false},
      {"-1", "1", false},
      {"5000.12345679", "5000.1234568", false},
      {"12.4", "12", false},
      {"x", "x", false},
  };
  // "x" against "x" gives false: a text that is no number equals nothing, not even itself.
  for (const Case& c : cases) EXPECT_EQ(c.same, sameNumber(c.a, c.b)) << c.a << " " << c.b;
}

TEST(JobNumbersTest, WithDecimalsKeepsTheValueOrGivesNothing) {
  struct Case {
    const char* text;
    int decimals;
    const char* result;
  } cases[] = {
      {"5000.1234", 8, "5000.12340000"},
      {"-12.5", 3, "-12.500"},
      {"007", 3, "7.000"},
      {"+3", 2, "3.00"},
      {"1.23456", 3, ""},
      {"1.23000", 3, "1.230"},
      {".5", 1, "0.5"},
      {"1e3", 2, ""},
      {"-0.0", 2, "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, withDecimals(c.text, c.decimals)) << c.text;
}

}  // namespace
