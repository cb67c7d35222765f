/*
 * Formats a local time as the 12-hour stamp printed on listings.
 */
#include "coordxfer/time_stamp.h"

#include <cstdio>

namespace {

/// Two digits, zero-filled; values outside 0..99 keep all their digits.
std::string twoDigits(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

}  // namespace

std::string timeStamp(const LocalTime& time) {
  int h = time.hour;
  // Chosen before the hour is folded, since 13 becomes 1 and would then read as morning.
  std::string suffix = h < 12 ? " a.m.  " : " p.m.  ";
  if (h == 0) h = 12;
  if (h > 12) h -= 12;
  std::string text =
      std::to_string(h) + ":" + twoDigits(time.minute) + ":" + twoDigits(time.second);

  char year[16];
  std::snprintf(year, sizeof year, "%04d", time.year);
  std::string date = twoDigits(time.month) + "-" + twoDigits(time.day) + "-" + year;
  // Only the month loses its zero: 03-07-1991 becomes 3-07-1991.
  if (date[0] == '0') date.erase(0, 1);
  return text + suffix + date;
}
