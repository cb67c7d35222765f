/*
 * Supplies monotonic time, a sleep measured against that same clock, and the local calendar time
 * with its UTC offset.
 */
#include "platform/system_clock.h"

#include <time.h>

#include <cerrno>
#include <cmath>

double monotonicSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SystemClock::monotonicSeconds() { return ::monotonicSeconds(); }

void SystemClock::sleepFor(double seconds) {
  // Written as a negation so that NaN returns here too.
  if (!(seconds > 0)) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  double whole = std::floor(seconds);
  timespec until = now;
  until.tv_sec += static_cast<time_t>(whole);
  // Rounded up, so that the sleep is never shorter than asked.
  until.tv_nsec += static_cast<long>(std::ceil((seconds - whole) * 1e9));
  // The sleep call rejects nanoseconds of a full second or more: 0.7 s plus 0.5 s gives
  // 1200000000, carried to one second and 200000000.
  while (until.tv_nsec >= 1000000000L) {
    until.tv_nsec -= 1000000000L;
    ++until.tv_sec;
  }
  // The deadline is absolute, so resuming after a signal adds no time.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

LocalTime SystemClock::now() {
  time_t t = time(nullptr);
  tm local = {};
  localtime_r(&t, &local);
  LocalTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return out;
}
