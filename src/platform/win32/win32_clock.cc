// SystemClock and monotonicSeconds() on Windows: the performance counter, and the
// local time of the system's time zone.
#include <windows.h>
// After windows.h: timeBeginPeriod()
#include <timeapi.h>

#include <cmath>

#include "platform/system_clock.h"

double monotonicSeconds() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER count;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double SystemClock::monotonicSeconds() { return ::monotonicSeconds(); }

void SystemClock::sleepFor(double seconds) {
  if (!(seconds > 0)) return;
  const double until = ::monotonicSeconds() + seconds;
  // Sleep() counts whole milliseconds and wakes when the system's timer next
  // ticks after them (every 15.6 ms unless a finer tick is asked for, as
  // here, for the length of the sleep). It sleeps while more than kSpin is
  // left; the rest is waited out on the counter, so that the pacing pause
  // ends within microseconds of its 0.1 s and is never short.
  const double kSpin = 0.0015;
  double left = seconds;
  if (left > kSpin) {
    timeBeginPeriod(1);
    for (; left > kSpin; left = until - ::monotonicSeconds())
      Sleep(static_cast<DWORD>((left - kSpin) * 1000.0) + 1);
    timeEndPeriod(1);
  }
  while (::monotonicSeconds() < until) YieldProcessor();
}

LocalTime SystemClock::now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  LocalTime out;
  out.year = t.wYear;
  out.month = t.wMonth;
  out.day = t.wDay;
  out.hour = t.wHour;
  out.minute = t.wMinute;
  out.second = t.wSecond;
  // The bias is UTC minus local time, in minutes, with summer time's own.
  TIME_ZONE_INFORMATION zone;
  DWORD which = GetTimeZoneInformation(&zone);
  long bias = zone.Bias;
  if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  out.utcOffsetMinutes = static_cast<int>(-bias);
  return out;
}
