/*
 * Checks the stamp at the turns of the 12-hour clock and the date's zeros.
 */
#include "coordxfer/time_stamp.h"

#include <gtest/gtest.h>

// Hour 0 must read 12 a.m. and hour 12 must read 12 p.m.
TEST(TimeStampTest, TwelveHourClockAndDate) {
  struct Case {
    LocalTime time;
    const char* text;
  } cases[] = {
      {{1991, 3, 7, 0, 5, 9}, "12:05:09 a.m.  3-07-1991"},
      {{1991, 3, 7, 12, 30, 0}, "12:30:00 p.m.  3-07-1991"},
      {{1990, 12, 25, 13, 0, 0}, "1:00:00 p.m.  12-25-1990"},
      {{2024, 10, 1, 11, 59, 59}, "11:59:59 a.m.  10-01-2024"},
      {{2024, 1, 31, 23, 0, 1}, "11:00:01 p.m.  1-31-2024"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, timeStamp(c.time));
}
