/*
 * Checks the exact field text and the returned value of both formatters, at ordinary values, at
 * the limits of each range, at rounding halves and for values that are not finite numbers or round
 * out of the range.
 */
#include "fixedfile/coordinate_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/number_text.h"

TEST(CoordinateTextTest, FormatCoordinate) {
  // The text includes the leading blanks and the final comma, 18 characters in all. The returned
  // value is not rounded: 2.999999999 is written as 3.00000000 but comes back as 2.999999999.
  struct Case {
    double value;
    const char* text;
    double stored;
  } cases[] = {
      {5000.123456789, "    5000.12345679,", 5000.123456789},
      {-123.5, "    -123.50000000,", -123.5},
      {0, "       0.00000000,", 0},
      {2.999999999, "       3.00000000,", 2.999999999},
      {12345678.12345678, "12345678.12345678,", 12345678.12345678},
      {-9999999.5, "-9999999.50000000,", -9999999.5},
      {-1e-12, "      -0.00000000,", -1e-12},
      {0.000000005, "       0.00000000,", 0.000000005},  // a half, rounded to even
      {0.000000015, "       0.00000002,", 0.000000015},  // a half, rounded to even
      {100000000, "99999999.00000000,", 99999999},
      {-10000000, "99999999.00000000,", 99999999},
      {99999999.99999999, "99999999.99999999,", 99999999.99999999},
      // Rounds to -10000000, which the field cannot hold.
      {-9999999.999999997, "99999999.00000000,", 99999999},
      {numericValue("1E999"), "99999999.00000000,", 99999999},
      {numericValue("-1E999"), "99999999.00000000,", 99999999},
      {NAN, "99999999.00000000,", 99999999},
  };
  for (const Case& c : cases) {
    FieldText f = formatCoordinate(c.value);
    EXPECT_EQ(c.text, f.text) << c.value;
    // Exact comparison works because the formatter returns either its argument or the constant
    // 99999999, never a computed result.
    EXPECT_EQ(c.stored, f.value) << c.value;
  }
}

TEST(CoordinateTextTest, FormatElevation) {
  // The lower limit -9999 is itself a valid value and also replaces what does not fit, so both
  // give the same text; the upper limit 100000 is already outside.
  struct Case {
    double value;
    const char* text;
    double stored;
  } cases[] = {
      {123.456789, "  123.45679,", 123.456789},
      {99999.5, "99999.50000,", 99999.5},
      {-9999, "-9999.00000,", -9999},
      {-9998.5, "-9998.50000,", -9998.5},
      {0, "    0.00000,", 0},
      {-0.000001, "   -0.00000,", -0.000001},
      {100000, "-9999.00000,", -9999},
      {-999999, "-9999.00000,", -9999},
      {-9999.0001, "-9999.00000,", -9999},
      // Rounds to 100000, which the field cannot hold.
      {99999.999996, "-9999.00000,", -9999},
      {numericValue("1E999"), "-9999.00000,", -9999},
      {NAN, "-9999.00000,", -9999},
  };
  for (const Case& c : cases) {
    FieldText f = formatElevation(c.value);
    EXPECT_EQ(c.text, f.text) << c.value;
    EXPECT_EQ(c.stored, f.value) << c.value;
  }
}
