/*
 * Tests of ReadStop, which caps how many bytes may be read and then halts reading for a time or
 * for good; the tests pass in the times themselves, so nothing waits.
 */
#include "sim/read_stop.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const size_t kAny = std::numeric_limits<size_t>::max();

TEST(ReadStopTest, StopsAtItsByteAndGoesOnAfterItsTime) {
  ReadStop stop(10, 2.0);
  stop.start(0);
  EXPECT_EQ(10u, stop.allowed(1.0));  // never past the tenth byte
  stop.read(1.0, 4);
  EXPECT_EQ(6u, stop.allowed(1.0));
  EXPECT_FALSE(stop.stopped(1.0));
  EXPECT_EQ(-1, stop.timeLeft(1.0));
  // 4 + 6 bytes reach the limit of 10 at time 3.0, so the stop of 2.0 seconds runs until 5.0.
  stop.read(3.0, 6);
  EXPECT_TRUE(stop.stopped(3.0));
  EXPECT_EQ(0u, stop.allowed(4.9));
  EXPECT_DOUBLE_EQ(0.5, stop.timeLeft(4.5));
  EXPECT_FALSE(stop.stopped(5.0));
  EXPECT_EQ(kAny, stop.allowed(5.0));
  stop.read(5.0, 100);
  EXPECT_FALSE(stop.stopped(9.0));  // once only
}

TEST(ReadStopTest, ForGoodFromTheFirstByteOrNever) {
  struct Case {
    int64_t after;
    double seconds;
    bool stoppedLater;
  } cases[] = {{-1, 0, false}, {0, 0, true}, {0, 1.5, false}, {3, 0, true}};
  for (const Case& c : cases) {
    ReadStop stop(c.after, c.seconds);
    stop.start(10.0);
    // Reads what is allowed but at most 3 bytes, since without a limit allowed() is the largest
    // size_t.
    size_t first = std::min<size_t>(stop.allowed(10.0), 3);
    stop.read(10.0, first);
    EXPECT_EQ(c.stoppedLater, stop.stopped(100.0)) << c.after << " " << c.seconds;
    EXPECT_EQ(c.stoppedLater ? 0u : kAny, stop.allowed(100.0)) << c.after << " " << c.seconds;
    if (c.after == 0) {
      EXPECT_EQ(0u, first);
    }
  }
}

}  // namespace
