#include "coordxfer/point_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Feeds `stream` line by line; the outcome of each line, and the points
/// completed, as "number,north,east,elevation,description" texts.
struct Fed {
  std::vector<PointLines::Outcome> outcomes;
  std::vector<std::string> points;
};

Fed feed(PointLines& lines, const std::vector<std::string>& stream) {
  Fed fed;
  for (const std::string& line : stream) {
    fed.outcomes.push_back(lines.add(line));
    if (fed.outcomes.back() != PointLines::Complete) continue;
    const PointTexts& t = lines.point().texts;
    fed.points.push_back(t.number + "," + t.north + "," + t.east + "," + t.elevation + "," +
                         t.description);
  }
  return fed;
}

TEST(PointLinesTest, TextsAsTheyArriveWithTheNoElevationRule) {
  struct Case {
    bool figureMode;
    bool withDescription;
    std::vector<std::string> stream;
    std::vector<std::string> points;
  } cases[] = {
      {false,
       true,
       {" 12", "5000.1234", "3000.5", "101.250", "IRON PIN"},
       {"12,5000.1234,3000.5,101.250,IRON PIN"}},
      // Below -100 and exactly 0 mean "no elevation" on the link.
      {false,
       true,
       {"1", "1", "2", "-100.5", "\x1b", "2", "1", "2", "0", "A"},
       {"1,1,2,-999999,", "2,1,2,-999999,A"}},
      {false, true, {"3", "1", "2", "-100", "B"}, {"3,1,2,-100,B"}},
      // Without descriptions a point is four lines.
      {false, false, {"1", "1", "2", "3", "2", "4", "5", "6"}, {"1,1,2,3,", "2,4,5,6,"}},
      // A figure counts from the HP-71 file's last point (250) on and keeps
      // its elevations as they come.
      {true, false, {"251", "1", "2", "0", "253", "1", "2", "-500"}, {"1,1,2,0,", "3,1,2,-500,"}},
  };
  for (const Case& c : cases) {
    PointLines lines(c.figureMode, 250, c.withDescription);
    EXPECT_EQ(c.points, feed(lines, c.stream).points) << c.stream[0];
  }
}

TEST(PointLinesTest, ANumberBeyondThirtyTwoBitsIsRefusedAndItsLinesPassBy) {
  PointLines lines(false, 0, true);
  Fed fed = feed(lines, {"3000000000", "1", "2", "3", "GONE", "7", "1", "2", "3", "KEPT"});
  std::vector<PointLines::Outcome> expected = {
      PointLines::Refused, PointLines::More,    PointLines::More, PointLines::More,
      PointLines::More,    PointLines::More,    PointLines::More, PointLines::More,
      PointLines::More,    PointLines::Complete};
  EXPECT_EQ(expected, fed.outcomes);
  EXPECT_EQ((std::vector<std::string>{"7,1,2,3,KEPT"}), fed.points);
  EXPECT_EQ(7, lines.point().values.number);
  EXPECT_EQ(3.0, lines.point().values.elevation);
}

}  // namespace
