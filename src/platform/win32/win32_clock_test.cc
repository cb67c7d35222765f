#include <gtest/gtest.h>

#include <ctime>

#include "platform/system_clock.h"

namespace {

TEST(Win32ClockTest, ASleepIsNeverShorterThanAsked) {
  SystemClock clock;
  for (double seconds : {0.001, 0.015, 0.1}) {
    double start = clock.monotonicSeconds();
    clock.sleepFor(seconds);
    EXPECT_GE(clock.monotonicSeconds() - start, seconds) << seconds;
  }
}

TEST(Win32ClockTest, NowIsTheLocalDateAndTimeOfTheCRuntime) {
  SystemClock clock;
  // The hour, and with it the date, may turn between two readings.
  LocalTime now;
  tm local = {};
  for (int attempt = 0; attempt < 3; ++attempt) {
    time_t before = time(nullptr);
    now = clock.now();
    time_t after = time(nullptr);
    tm later = {};
    localtime_s(&local, &before);
    localtime_s(&later, &after);
    if (local.tm_hour == later.tm_hour && local.tm_mday == later.tm_mday) break;
  }
  EXPECT_EQ(local.tm_year + 1900, now.year);
  EXPECT_EQ(local.tm_mon + 1, now.month);
  EXPECT_EQ(local.tm_mday, now.day);
  EXPECT_EQ(local.tm_hour, now.hour);
}

}  // namespace
