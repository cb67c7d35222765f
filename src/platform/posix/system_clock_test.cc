#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>

namespace {

void onAlarm(int) {}

TEST(SystemClockTest, ASleepLastsItsTimeThroughSignals) {
  struct sigaction alarm = {};
  alarm.sa_handler = onAlarm;  // no SA_RESTART: the sleep is interrupted
  sigemptyset(&alarm.sa_mask);
  struct sigaction earlier;
  sigaction(SIGALRM, &alarm, &earlier);
  itimerval every5ms = {{0, 5000}, {0, 5000}};
  setitimer(ITIMER_REAL, &every5ms, nullptr);

  SystemClock clock;
  double start = clock.monotonicSeconds();
  clock.sleepFor(0.1);
  double slept = clock.monotonicSeconds() - start;

  itimerval off = {};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &earlier, nullptr);
  EXPECT_GE(slept, 0.1);
}

TEST(SystemClockTest, NowIsTheLocalDateAndTime) {
  SystemClock clock;
  // The hour, and with it the date, may turn between two readings: read
  // again until the system's time is in the same hour before and after.
  LocalTime now;
  tm local;
  for (int attempt = 0; attempt < 3; ++attempt) {
    time_t before = time(nullptr);
    now = clock.now();
    time_t after = time(nullptr);
    tm later;
    localtime_r(&before, &local);
    localtime_r(&after, &later);
    if (local.tm_hour == later.tm_hour && local.tm_mday == later.tm_mday) break;
  }
  EXPECT_EQ(local.tm_year + 1900, now.year);
  EXPECT_EQ(local.tm_mon + 1, now.month);
  EXPECT_EQ(local.tm_mday, now.day);
  EXPECT_EQ(local.tm_hour, now.hour);
  EXPECT_LE(0, now.second);
  EXPECT_GE(60, now.second);
}

}  // namespace
