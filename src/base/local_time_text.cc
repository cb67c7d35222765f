/*
 * Writes a LocalTime as one line of fixed layout, splitting the signed offset into sign, hours and
 * minutes.
 */
#include "base/local_time_text.h"

#include <cstdio>
#include <cstdlib>

std::string localTimeText(const LocalTime& t) {
  // The sign is printed separately: -570 gives '-', 9 and 30, hence "-0930".
  int offset = std::abs(t.utcOffsetMinutes);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02d%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}
