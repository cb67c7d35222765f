/*
 * Tests the frame's geometry on ordinary and degenerate jobs, the leaving out of labels in a whole
 * picture, and the overlap rule of LabelSpace by itself. point() and surveyOf() build jobs in
 * memory, so no job file is read.
 */
#include "job/svg_plot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The elevation's value and text stay unset even when hasElevation is true; the plot looks only at
// the flag when it draws the mark.
JobPoint point(int32_t n, double north, double east, bool hasElevation = true,
               std::string description = "") {
  JobPoint p;
  p.number = n;
  p.north = north;
  p.east = east;
  p.hasElevation = hasElevation;
  p.texts.number = std::to_string(n);
  p.texts.north = std::to_string(north);
  p.texts.east = std::to_string(east);
  p.texts.description = description;
  return p;
}

// Nothing is added to the elevation range, as the tests check only the plane extent and the count.
JobSurvey surveyOf(const std::vector<JobPoint>& points) {
  JobSurvey s;
  for (const JobPoint& p : points) {
    s.north.add(p.north, p.texts.north);
    s.east.add(p.east, p.texts.east);
    ++s.points;
  }
  return s;
}

TEST(PlotFrameTest, NorthUpOneScaleAndReadableForDegenerateJobs) {
  struct Case {
    std::vector<JobPoint> points;
  } cases[] = {
      {{point(1, 5000, 3000), point(2, 5100, 3050)}},
      {{point(1, 5000, 3000)}},                        // one point
      {{point(1, 5000, 3000), point(2, 5000, 3400)}},  // one line east-west
      {{point(1, 5000, 3000), point(2, 5900, 3000)}},  // one line north-south
  };
  for (const Case& c : cases) {
    PlotFrame f = PlotFrame::forSurvey(surveyOf(c.points));
    // A line of points has no extent on one axis, and that side gets exactly the least size of
    // 240.
    EXPECT_GE(f.areaWidth, 240);
    EXPECT_GE(f.areaHeight, 240);
    // The longer side is computed as 900; the half pixel allows for rounding.
    EXPECT_LE(f.areaWidth, 900.5);
    EXPECT_LE(f.areaHeight, 900.5);
    // Strictly inside, because the frame adds 8 percent to the extent: in the first case the point
    // at east 3000 lies about 16.7 pixels from the left edge.
    for (const JobPoint& p : c.points) {
      // Inside the drawing area.
      EXPECT_GT(f.x(p.east), f.left);
      EXPECT_LT(f.x(p.east), f.left + f.areaWidth);
      EXPECT_GT(f.y(p.north), f.top);
      EXPECT_LT(f.y(p.north), f.top + f.areaHeight);
    }
    // North up, the same scale both ways.
    EXPECT_NEAR(f.y(5001) - f.y(5000), -f.scale, 1e-9);
    EXPECT_NEAR(f.x(3001) - f.x(3000), f.scale, 1e-9);
  }
}

TEST(SvgPlotTest, OverlappingLabelsAreLeftOutAndCounted) {
  // Point 2 is a thousandth of a unit from point 1, far less than a pixel here, so their labels
  // collide. Point 3 is about 833 pixels away on both axes.
  std::vector<JobPoint> points = {point(1, 5000, 3000), point(2, 5000.001, 3000.001, false),
                                  point(3, 5100, 3100, true, "IRON PIN")};
  SvgPlot plot(surveyOf(points), SvgPlot::Labels::Both, "JOB.CSV");
  std::string svg = plot.head();
  // Point 1 is drawn before point 2 and therefore keeps its label.
  for (const JobPoint& p : points) svg += plot.point(p);
  svg += plot.tail();
  EXPECT_EQ(1, plot.labelsLeftOut());
  // The ">" in front makes this the whole text of an element, not the end of a longer number.
  EXPECT_THAT(svg, HasSubstr(">1</text>"));
  EXPECT_THAT(svg, Not(HasSubstr(">2</text>")));
  EXPECT_THAT(svg, HasSubstr(">3 IRON PIN</text>"));
  EXPECT_THAT(svg, HasSubstr("JOB.CSV: 3 points"));
  EXPECT_THAT(svg, HasSubstr("1 label left out"));
  // Point 2 has no elevation: a hollow mark.
  EXPECT_THAT(svg, HasSubstr("fill=\"#fff\" stroke=\"#c00\""));
  EXPECT_THAT(svg, HasSubstr("id=\"scale-bar\""));
  EXPECT_THAT(svg, HasSubstr("id=\"north-arrow\""));
}

TEST(LabelSpaceTest, BoxesThatTouchOnlyAtAnEdgeFit) {
  LabelSpace space;
  EXPECT_TRUE(space.take(0, 0, 10, 10));
  EXPECT_FALSE(space.take(5, 5, 15, 15));
  // Shares only the edge x = 10 with the first box. It would overlap the refused box, so this also
  // shows that a refused box is not kept.
  EXPECT_TRUE(space.take(10, 0, 20, 10));
  // Runs from column -2 to column 3 and meets the first box in column 0.
  EXPECT_FALSE(space.take(-100, 2, 200, 3));  // across several cells
  EXPECT_TRUE(space.take(-100, 10, 200, 11));
}

}  // namespace
