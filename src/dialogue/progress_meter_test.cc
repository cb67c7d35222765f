#include "dialogue/progress_meter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/test_program.h"

namespace {

struct MeterTest : public ::testing::Test {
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
    for (int n = 1; n <= 400; ++n) {
      clock.monotonic += 0.01;
      meter.update(n, n + 100);
    }
    EXPECT_LE(console.progress().size(), 2u + 4 * 4);
    EXPECT_GE(console.progress().size(), 4u * 4);
    EXPECT_EQ(console.progress().back().find("left"), std::string::npos)
        << "under three seconds of pace: " << console.progress().back();
    for (int n = 401; n <= 500; ++n) {
      clock.monotonic += 0.01;
      meter.update(n, n + 100);
    }
    // A hundred points a second since the first; some 400 to go: 4 s.
    EXPECT_THAT(console.progress().back(),
                testing::MatchesRegex("Receiving points: 4[0-9]+ of up to 1000 points, "
                                      "5[0-9]%, 5 s left"));
    EXPECT_TRUE(console.progressShowing());
  }
  EXPECT_FALSE(console.progressShowing());
  EXPECT_EQ(console.transcript(), "[CLS]\n") << "the screens never see the line";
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
