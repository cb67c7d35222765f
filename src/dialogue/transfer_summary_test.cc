/*
 * Compares the summary sentences word for word and follows a stored summary through being shown,
 * redrawn, taken and replaced. The sentences need no program around them; the tests of the stored
 * text use a TestProgram, whose screen gathers what successive calls print.
 */
#include "dialogue/transfer_summary.h"

#include <gtest/gtest.h>

#include "testing/test_program.h"

namespace {

// Builds a tally as a pass does, one add() per number; an empty list leaves the count at 0, which
// the summary words as "No points".
PointTally tallyOf(std::initializer_list<int32_t> numbers) {
  PointTally tally;
  for (int32_t n : numbers) tally.add(n);
  return tally;
}

TEST(TransferSummaryTest, SaysHowManyPointsWhichAndWhere) {
  struct Case {
    PointTally tally;
    SummaryWay way;
    bool figures;
    const char* line;
  } cases[] = {
      {tallyOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), SummaryWay::Stored, false,
       "12 points, 1 to 12, stored in JOB12.CRD."},
      {tallyOf({7}), SummaryWay::Stored, false, "1 point, 7, stored in JOB12.CRD."},
      {tallyOf({}), SummaryWay::Stored, false, "No points stored in JOB12.CRD."},
      // A file read in its own order: the lowest and the highest number.
      {tallyOf({40, 3, 12}), SummaryWay::Sent, false,
       "3 points, 3 to 40, sent from JOB12.CRD to the HP-71."},
      {tallyOf({}), SummaryWay::Sent, false, "No points sent from JOB12.CRD to the HP-71."},
      {tallyOf({1, 2, 3, 4, 5}), SummaryWay::Stored, true,
       "5 figure points, 1 to 5, stored in JOB12.CRD."},
      {tallyOf({1}), SummaryWay::Sent, true,
       "1 figure point, 1, sent from JOB12.CRD to the HP-71."},
  };
  // The cases cover a count of none, one and several, since each has its own wording: one point
  // gives its number once, several give a range, none gives neither.
  for (const Case& c : cases)
    EXPECT_EQ(c.line, pointsSummary(c.tally, c.way, c.figures, "JOB12.CRD")) << c.line;

  EXPECT_EQ("14 lines stored in NOTES.TXT.", linesSummary(14, SummaryWay::Stored, "NOTES.TXT"));
  EXPECT_EQ("1 line sent from NOTES.TXT to the HP-71.",
            linesSummary(1, SummaryWay::Sent, "NOTES.TXT"));
  EXPECT_EQ("No lines stored in NOTES.TXT.", linesSummary(0, SummaryWay::Stored, "NOTES.TXT"));
}

TEST(TransferSummaryTest, TheSummaryStandsOnEveryRedrawUntilItIsTaken) {
  TestProgram t;
  // With no summary set, not even the closing empty line may be printed.
  showTransferSummary(t.ctx);  // none yet
  EXPECT_EQ("", t.console.screen());
  setTransferSummary(t.ctx, "1 point, 7, stored in JOB12.CRD.");
  showTransferSummary(t.ctx);
  showTransferSummary(t.ctx);
  takeTransferSummary(t.ctx);
  // Taken just before, so this call adds nothing: the screen below holds the summary twice, not
  // three times.
  showTransferSummary(t.ctx);
  // No beep: nothing went wrong.
  EXPECT_EQ("1 point, 7, stored in JOB12.CRD.\n\n1 point, 7, stored in JOB12.CRD.\n\n",
            t.console.screen());
}

TEST(TransferSummaryTest, NotesStandBelowTheSummaryAndGoWithIt) {
  TestProgram t;
  setTransferSummary(t.ctx, "4 points, 5 to 8, stored in JOB12.CSV.",
                     {"JOB12.CSV now holds points 5 to 8 more than once."});
  showTransferSummary(t.ctx);
  takeTransferSummary(t.ctx);
  // Set without notes after the first was taken, so the earlier note about doubled points must not
  // come back.
  setTransferSummary(t.ctx, "No points stored in JOB12.CSV.");
  showTransferSummary(t.ctx);
  EXPECT_EQ(
      "4 points, 5 to 8, stored in JOB12.CSV.\n"
      "JOB12.CSV now holds points 5 to 8 more than once.\n\n"
      "No points stored in JOB12.CSV.\n\n",
      t.console.screen());
}

}  // namespace
