/*
 * Drives HangUpWatch with made-up times, so nothing has to wait: one hang-up that lasts, and one
 * broken by a character.
 */
#include "platform/hang_up_watch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HangUpWatchTest, AHangUpSeenOnEveryLookForTheVanishTimeIsADeviceThatHasGone) {
  HangUpWatch w;
  std::string reason = "unchanged";
  EXPECT_FALSE(w.hungUp());
  w.seen(10.0, "the device has hung up");
  EXPECT_TRUE(w.hungUp());
  w.seen(10.0 + HangUpWatch::kVanishSeconds / 2, "the device reports an error (EIO)");
  EXPECT_FALSE(w.vanished(&reason));
  // A false answer leaves the caller's text alone.
  EXPECT_EQ(reason, "unchanged");
  w.seen(10.0 + HangUpWatch::kVanishSeconds, "the device reports an error (EIO)");
  EXPECT_TRUE(w.vanished(&reason));
  EXPECT_EQ(reason, "the device has hung up");  // the first look's reason
  EXPECT_TRUE(w.vanished(nullptr));
}

TEST(HangUpWatchTest, ACharacterInBetweenStartsTheTimeAgain) {
  HangUpWatch w;
  w.seen(1.0, "first");
  w.cleared();
  EXPECT_FALSE(w.hungUp());
  EXPECT_FALSE(w.vanished(nullptr));
  w.seen(1.4, "second");
  // This look at 1.65 is 0.65 s after the first hang-up began but only 0.25 s after the second, so
  // the time must have restarted at 1.4.
  w.seen(1.4 + HangUpWatch::kVanishSeconds / 2, "third");
  EXPECT_FALSE(w.vanished(nullptr));
  std::string reason;
  w.seen(1.4 + HangUpWatch::kVanishSeconds, "fourth");
  EXPECT_TRUE(w.vanished(&reason));
  EXPECT_EQ(reason, "second");
}

}  // namespace
