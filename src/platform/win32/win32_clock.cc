// SystemClock and monotonicSeconds() on Windows: the performance counter, and the
// local time of the system's time zone.
#include <windows.h>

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
  double until = monotonicSeconds() + seconds;
  // Sleep() may wake up to one timer tick early or late; the loop makes sure
  // it is never short.
  for (double left = seconds; left > 0; left = until - ::monotonicSeconds())
    Sleep(static_cast<DWORD>(std::ceil(left * 1000.0)));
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
