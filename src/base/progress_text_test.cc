/*
 * The three functions behind the progress line are checked with tables, each on its own: the line
 * is given its seconds directly instead of taking them from the estimate. No clock is read, since
 * the times are plain numbers in the rows.
 */
#include "base/progress_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressTextTest, TheLineSaysCountPercentageAndTimeLeft) {
  struct Case {
    ProgressFigures figures;
    double left;
    std::string text;
  };
  // The figures are filled by position (what, unit, done, total, upTo, reach), so a change in the
  // order of the fields of ProgressFigures must be followed here.
  const Case cases[] = {
      {{"Sending points", "point", 12, 40, false, 12},
       95,
       "Sending points: 12 of 40 points, 30%, 1 min 40 s left"},
      {{"Receiving points", "point", 300, 1000, true, 347},
       250,
       "Receiving points: 300 of up to 1000 points, 34%, 4 min 10 s left"},
      {{"Sending points", "point", 0, 1, false, 0}, -1, "Sending points: 0 of 1 point, 0%"},
      {{"Sending NOTES", "byte", 999, 1000, false, 999},
       0.2,
       "Sending NOTES: 999 of 1000 bytes, 99%, 5 s left"},
      {{"Sending NOTES", "byte", 1000, 1000, false, 1000},
       0,
       "Sending NOTES: 1000 of 1000 bytes, 100%"},
      {{"Receiving points", "point", 3, 10, true, 12},
       0,
       "Receiving points: 3 of up to 10 points, 100%"},
      {{"Receiving NOTES", "line", 120, 0, false, 120}, 30, "Receiving NOTES: 120 lines"},
      {{"Receiving NOTES", "line", 1, 0, false, 1}, -1, "Receiving NOTES: 1 line"},
  };
  // The percentage follows reach, not done: 300 points done with reach 347 of 1000 give 34%.
  // Without a total the 30 seconds are left out as well.
  for (const Case& c : cases) EXPECT_EQ(progressText(c.figures, c.left), c.text);
}

TEST(ProgressTextTest, TimeLeftIsRoundedUpMoreCoarselyAsItGrows) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "5 s left"},        {5, "5 s left"},          {5.01, "10 s left"},
      {55.5, "1 min left"},     {61, "1 min 10 s left"},  {250, "4 min 10 s left"},
      {591, "10 min left"},     {601, "11 min left"},     {3599, "1 h left"},
      {3660, "1 h 1 min left"}, {7201, "2 h 1 min left"},
  };
  // 3599 s round up to 60 minutes, which must read "1 h" and not "60 min".
  for (const Case& c : cases) EXPECT_EQ(timeLeftText(c.seconds), c.text) << c.seconds;
}

TEST(ProgressTextTest, TimeIsToldOnlyOnceAFewSecondsOfPaceAreKnown) {
  // The first unit came at second 100 with reach 10, so pace counts from there.
  PaceStart start{true, 100, 10};
  struct Case {
    const char* what;
    PaceStart start;
    double now;
    int64_t reach;
    int64_t total;
    double left;
  };
  const Case cases[] = {
      {"no unit has come yet", PaceStart{}, 200, 0, 100, -1},
      {"too little pace", start, 100 + kPaceSeconds - 0.01, 20, 100, -1},
      {"nothing moved since the first", start, 110, 10, 100, -1},
      {"total not known", start, 110, 20, 0, -1},
      {"ten a second", start, 104, 50, 100, 5},
      {"a gap jumps ahead", start, 104, 90, 100, 0.5},
      {"reached", start, 104, 100, 100, 0},
  };
  // At second 104 a reach of 50 means 40 units in 4 s, and the 50 left take 5 s. A jump to 90
  // makes it 80 units in 4 s, so the last 10 take 0.5 s.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(secondsLeft(c.start, c.now, c.reach, c.total), c.left) << c.what;
}

}  // namespace
