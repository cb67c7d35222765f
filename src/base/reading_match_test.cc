#include "base/reading_match.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadingMatchTest, ComparesAtTheReadingsPrecision) {
  struct Case {
    std::string sent, reading;
    bool match;
  } cases[] = {
      {"5000.12340000", "5000.1234", true},
      {"101.25", "101.250", true},
      {"3000.5", "3000.5000", true},
      {" 7 ", "7.0000", true},
      {"5000.12345", "5000.1234", true},  // either rounding of a half
      {"5000.12345", "5000.1235", true},
      {"5000.12346", "5000.1235", true},
      {"5000.12346", "5000.1234", false},
      {"5012.77000000", "5013.77", false},  // the flipped bit the check exists for
      {"5012.7700", "5012.7701", false},
      {"101.25", "101.251", false},  // a reading finer than the value sent
      {"-5", "-5.000", true},
      {"-5", "5.000", false},
      {"-0.00004", "0.0000", true},  // a sign of zero is no difference
      {"+12.5", "12.5", true},
      {"007", "7", true},
      {".5", "0.5000", true},
      {"0.99996", "1.0000", true},  // rounding carries into the whole part
      {"99999.99996", "100000.0000", true},
      {"12345678901234567890.123456789", "12345678901234567890.1235", true},
      // Not plain decimal numbers: the same text only.
      {"5.0E3", "5000.0000", false},
      {"abc", "abc", true},
      {"abc", "0.0000", false},
      {"", "", true},
      {"5012.7r00000", "5012.7r00000", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.match, matchesAtReadingPrecision(c.sent, c.reading))
        << c.sent << " against " << c.reading;
}

TEST(ReadingMatchTest, TheNoElevationValueIsItself) {
  for (const char* yes : {"-999999", " -999999 ", "-999999.000", "-0999999"})
    EXPECT_TRUE(isLinkNoElevation(yes)) << yes;
  for (const char* no : {"999999", "-999998", "-999999.001", "-9999", "", "-999999x", "-9999990"})
    EXPECT_FALSE(isLinkNoElevation(no)) << no;
}

}  // namespace
