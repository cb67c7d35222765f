/*
 * Drives ProgressMeter with a clock moved by hand, so that the number of redraws and the time left
 * follow from the steps and not from the machine's speed.
 */
#include "dialogue/progress_meter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/test_program.h"

namespace {

struct MeterTest : public ::testing::Test {
  // Stands first because members are built in the order declared, and the references below bind to
  // its parts.
  TestProgram t;
  FakeConsole& console = t.console;
  FakeClock& clock = t.clock;
  ProgramContext& ctx = t.ctx;
};

TEST_F(MeterTest, RedrawsAtMostFourTimesASecondAndTellsTimeOnceThePaceIsKnown) {
  {
    ProgressMeter meter(ctx, "Receiving points", "point", 1000, true);
    ASSERT_EQ(console.progress().size(), 1u);
    EXPECT_EQ(console.progress()[0], "Receiving points: 0 of up to 1000 points, 0%");
    // A point every 10 ms: a hundred updates a second, four redraws.
    for (int n = 1; n <= 250; ++n) {
      clock.monotonic += 0.01;
      meter.update(n, n + 100);
    }
    // Draws come at construction, at the first update and then every quarter second: about 11 in
    // 2.5 s, with room for rounding in the summed steps.
    EXPECT_LE(console.progress().size(), 13u);
    EXPECT_GE(console.progress().size(), 10u);
    EXPECT_EQ(console.progress().back().find("left"), std::string::npos)
        << "under three seconds of pace: " << console.progress().back();
    for (int n = 251; n <= 500; ++n) {
      clock.monotonic += 0.01;
      meter.update(n, n + 100);
    }
    // A hundred points a second since the first; some 400 to go: 4 s.
    const std::string& last = console.progress().back();
    // The last redraw falls near update 476: reach is 576, 424 remain, and 4.24 s is told as 5.
    EXPECT_EQ(last.rfind("Receiving points: 4", 0), 0u) << last;
    EXPECT_THAT(last, testing::HasSubstr(" of up to 1000 points, "));
    EXPECT_THAT(last, testing::EndsWith("%, 5 s left"));
    EXPECT_TRUE(console.progressShowing());
  }
  EXPECT_FALSE(console.progressShowing());
  EXPECT_EQ(console.transcript(), "") << "the screens never see the line";
}

TEST_F(MeterTest, ShowsNothingWhenTurnedOff) {
  ctx.showProgress = false;
  ProgressMeter meter(ctx, "Sending points", "point", 10, false);
  meter.update(1);
  clock.monotonic += 5;
  meter.update(2);
  EXPECT_TRUE(console.progress().empty());
}

}  // namespace
