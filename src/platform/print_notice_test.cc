/*
 * Pins the exact wording of the notice for a document that failed to print, and how waiting
 * notices are joined and handed over. Whole strings are compared, so a changed line break or full
 * stop fails here.
 */
#include "platform/print_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintNoticeTest, TellsWhyWhereTheDocumentIsAndWhetherTheCommandGoesOn) {
  // The reason already ends in a full stop and gets no second one; the cause for not keeping the
  // document comes without one and has it added.
  struct Case {
    bool kept;
    bool runsOn;
    const char* told;
  } cases[] = {
      {true, false,
       "The printer failed: lp: Error - No default destination.\n"
       "The document is kept in PRINT001.TXT."},
      {false, false,
       "The printer failed: lp: Error - No default destination.\n"
       "The document could not be kept either: No space left on device."},
      {true, true,
       "The printer failed: lp: Error - No default destination.\n"
       "The document is kept in PRINT001.TXT.\n"
       "The print command goes on: the document may still come out."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printFailedNotice("lp: Error - No default destination.", c.kept, "PRINT001.TXT",
                                "No space left on device", c.runsOn),
              c.told);
}

TEST(PrintNoticeTest, TheReasonEndsInOneFullStop) {
  // Both spellings must give the same text. The empty cause is not shown, because `kept` is true.
  for (const char* reason :
       {"\"false\" ended with exit status 1", "\"false\" ended with exit status 1."})
    EXPECT_EQ(printFailedNotice(reason, true, "PRINT001.TXT", "", false),
              "The printer failed: \"false\" ended with exit status 1.\n"
              "The document is kept in PRINT001.TXT.");
}

TEST(PrintNoticeTest, NoticesWaitOnLinesOfTheirOwnAndAreHandedOverOnce) {
  PrintNotices n;
  EXPECT_EQ(n.take(), "");
  // A notice may span lines itself; one line end joins it to the next, and none leads the first
  // notice after a take.
  n.add("first\nsecond");
  n.add("third");
  EXPECT_EQ(n.take(), "first\nsecond\nthird");
  EXPECT_EQ(n.take(), "");
  n.add("fourth");
  EXPECT_EQ(n.take(), "fourth");
}

}  // namespace
