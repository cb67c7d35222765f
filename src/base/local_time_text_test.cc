/*
 * Formats one fixed moment with several offsets, so that rows differ in the offset alone. Offsets
 * that are not whole hours, on both sides of zero, show that the minutes survive the division by
 * 60.
 */
#include "base/local_time_text.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalTimeTextTest, TheOffsetFromUtcHasItsSignHoursAndMinutes) {
  struct Case {
    int offset;
    const char* text;
  } cases[] = {
      {0, "2026-12-25 08:21:03 +0000"},    {60, "2026-12-25 08:21:03 +0100"},
      {-300, "2026-12-25 08:21:03 -0500"}, {330, "2026-12-25 08:21:03 +0530"},  // India
      {-570, "2026-12-25 08:21:03 -0930"},                                      // the Marquesas
  };
  for (const Case& c : cases) {
    LocalTime t{2026, 12, 25, 8, 21, 3, c.offset};
    EXPECT_EQ(c.text, localTimeText(t)) << c.offset;
  }
}

}  // namespace
