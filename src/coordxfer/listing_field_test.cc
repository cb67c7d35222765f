/*
 * Fixes the exact text listingField() gives for a value, a number of places before the point and a
 * number of decimals. Two tables compare whole strings, so the padding, the place of the sign and
 * the "%" count as much as the digits. A last test takes the infinities and the largest double.
 * The rows share no state, so one can be added anywhere.
 */
#include "coordxfer/listing_field.h"

#include <gtest/gtest.h>

#include <cmath>

// A field that fits is `positions` wide plus, with decimals, the point and the decimals: 8 and 4
// give 13 characters, 6 and 0 give 6. Rounding comes before the width test: 99999.996 becomes
// 100000.00, nine characters where 5 and 2 allow eight.
TEST(ListingFieldTest, Templates) {
  struct Case {
    double value;
    int positions, decimals;
    const char* text;
  } cases[] = {
      {12, 6, 0, "    12"},
      {5000.12345679, 8, 4, "    5000.1235"},
      {3000.5, 8, 4, "    3000.5000"},
      {101.25, 5, 2, "  101.25"},
      {0.25, 8, 4, "       0.2500"},
      {-0.25, 8, 4, "      -0.2500"},
      {-0.00001, 8, 4, "       0.0000"},
      {-9999, 5, 2, "-9999.00"},
      {-1234567.1234, 8, 4, "-1234567.1234"},
      {99999999.0, 8, 4, "99999999.0000"},
      // Too wide: printed in full behind "%".
      {123456789.5, 8, 4, "%123456789.5000"},
      {-12345678.5, 8, 4, "%-12345678.5000"},
      {-999999, 5, 2, "%-999999.00"},
      {99999.996, 5, 2, "%100000.00"},
      {1234567, 6, 0, "%1234567"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, listingField(c.value, c.positions, c.decimals)) << c.value;
}

// 101.205 has the digits 101205; five are kept for two decimals, and the dropped 5 takes 10120 up
// to 10121.
TEST(ListingFieldTest, ValuesRoundAsWrittenInDecimalHalvesAwayFromZero) {
  struct Case {
    double value;
    int positions, decimals;
    const char* text;
  } cases[] = {
      // Halves whose binary value lies below, on or above the half alike.
      {101.205, 5, 2, "  101.21"},
      {102.305, 5, 2, "  102.31"},
      {100.555, 5, 2, "  100.56"},
      {0.125, 5, 2, "    0.13"},
      {2.5, 6, 0, "     3"},
      {-101.205, 5, 2, " -101.21"},
      {-0.005, 5, 2, "   -0.01"},
      {5000.00005, 8, 4, "    5000.0001"},
      {1234.56785, 8, 4, "    1234.5679"},
      // Below the half, and carries through nines.
      {101.2049, 5, 2, "  101.20"},
      {99.995, 5, 2, "  100.00"},
      {-9.99995, 8, 4, "     -10.0000"},
      {0.00004, 8, 4, "       0.0000"},
      {-0.00004, 8, 4, "       0.0000"},
      {0.00005, 8, 4, "       0.0001"},
      {1e-30, 8, 4, "       0.0000"},
      {0, 5, 2, "    0.00"},
      {-0.0, 5, 2, "    0.00"},
      {1e20, 8, 4, "%100000000000000000000.0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, listingField(c.value, c.positions, c.decimals)) << c.value;
}

// Infinities return before any rounding, so positions and decimals do not affect their text.
TEST(ListingFieldTest, ValuesBeyondADouble) {
  EXPECT_EQ("%INF", listingField(HUGE_VAL, 8, 4));
  EXPECT_EQ("%-INF", listingField(-HUGE_VAL, 5, 2));
  // The largest double is printed in full: 309 digits and the decimals.
  EXPECT_EQ(1u + 309 + 5, listingField(1.7976931348623157e308, 8, 4).size());
}
