/*
 * Checks comparePoint() and differenceLine() on literal texts, without a link or a file. The first
 * test runs a table of sent and read-back points and looks at which fields are reported. The
 * second compares complete sentences, one for a number and one for a description.
 */
#include "coordxfer/point_check.h"

#include <gtest/gtest.h>

namespace {

// The reading's decimals set how closely numbers must agree: "5012.77" matches 5012.77000000,
// while "3004.135" does not match 3004.12500000. Expected fields stand in the order comparePoint()
// tests them: north, east, elevation, description.
TEST(PointCheckTest, ComparesEachFieldAsTheHp71KeepsIt) {
  // Has more decimals than all but one of the readings set against it, so those rows depend on the
  // comparison at the reading's precision.
  const PointTexts sent = {"7", "5012.77000000", "3004.12500000", "101.48000", "IRON PIN"};
  struct Case {
    PointTexts sent, reading;
    bool withDescription;
    std::vector<std::string> differing;  // the fields
  } cases[] = {
      {sent, {"7", "5012.7700", "3004.1250", "101.480", "IRON PIN"}, true, {}},
      {sent, {"7", "5012.77000000", "3004.12500000", "101.48000", "IRON PIN    "}, true, {}},
      {sent, {"7", "5013.77", "3004.125", "101.48", "IRON PIN"}, true, {"north"}},
      {sent,
       {"7", "5012.77", "3004.135", "101.49", "IRON PIX"},
       true,
       {"east", "elevation", "description"}},
      // Without descriptions only the numbers count.
      {sent, {"7", "5012.77", "3004.125", "101.48", "OTHER"}, false, {}},
      // The no-elevation value is itself, whatever the reading's precision.
      {{"7", "1", "2", "-999999", ""}, {"7", "1", "2", "-999999.000", ""}, true, {}},
      {{"7", "1", "2", "", ""}, {"7", "1", "2", "-999999", ""}, true, {}},
      {{"7", "1", "2", "-999999", ""}, {"7", "1", "2", "0", ""}, true, {"elevation"}},
      {{"7", "1", "2", "-999998.5", ""}, {"7", "1", "2", "-999999", ""}, true, {"elevation"}},
      {{"7", "1", "2", "101.25", ""}, {"7", "1", "2", "-999999", ""}, true, {"elevation"}},
      // The description as it went out, after the cut: a cut elsewhere differs.
      {{"7", "1", "2", "3", "IRON "}, {"7", "1", "2", "3", "IRON"}, true, {}},
      {{"7", "1", "2", "3", "IRON "}, {"7", "1", "2", "3", "IRON PIN"}, true, {"description"}},
      {{"7", "1", "2", "3", " IRON"}, {"7", "1", "2", "3", "IRON"}, true, {"description"}},
  };
  // Only field names are collected; a row does not check the two texts that a difference carries.
  for (const Case& c : cases) {
    std::vector<std::string> fields;
    for (const FieldDifference& d : comparePoint(c.sent, c.reading, c.withDescription))
      fields.push_back(d.field);
    EXPECT_EQ(c.differing, fields)
        << c.reading.north << " " << c.reading.elevation << " " << c.reading.description;
  }
}

// The braces fill field, onHp71 and sent in that order. All three are strings, so exchanging the
// last two would compile and turn the sentence round.
TEST(PointCheckTest, ADifferenceNamesThePointTheFieldAndBothValues) {
  EXPECT_EQ("Point 7: north 5013.77 on the HP-71, 5012.7700 sent.",
            differenceLine(7, {"north", "5013.77", "5012.7700"}));
  EXPECT_EQ("Point 12: description \"IRON PIX\" on the HP-71, \"IRON PIN\" sent.",
            differenceLine(12, {"description", "IRON PIX", "IRON PIN"}));
}

}  // namespace
