/*
 * Runs whole coordinate jobs with a scripted HP-71 on one side and a scripted operator on the
 * other. A test fills ctx.status, lists the lines the PC should send with the replies they get,
 * queues the typed answers, and then starts a fixed-record or CSV job. An empty wire.mismatches()
 * shows that the exchange went as listed; screens, the transcript and the values left in
 * ctx.status show the rest. ScratchDir holds the PC files, so those have to be written before the
 * job runs.
 */
#include "coordxfer/coordinate_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "coordxfer/coord_file_memory.h"
#include "coordxfer/csv_job_file.h"
#include "coordxfer/fixed_job_file.h"
#include "testing/coordinate_test_support.h"

namespace {

// The second line end is the empty line that each set-up screen prints under its heading.
const std::string kSendHeading = "SENDING COORDINATES FROM PC TO HP-71\n\n";
const std::string kReceiveHeading = "SENDING COORDINATES FROM HP-71 TO PC\n\n";

TEST(CoordinateJobTest, TypedHp71NameIsAskedForAndItsValuesKept) {
  ScratchDir dir;
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status.defaultHp71CoordFile = "OLD";
  // After the name come four lines: one that is ignored, the count 300, the width 0.4 and the text
  // file name. The width rounds to 0, and that is what brings up the descriptor question in a send
  // job.
  ScriptedHp71 wire(t, {
                           {"4\r\n", "NAME\r\n"},
                           {"JO B\r\n", "x\r\n 300\r\n 0.4\r\nNOTES\r\n", true},
                       });
  t.console.typeLine("jo b");
  t.console.type("xN");  // other keys pass silently; N leaves the job
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::vector<std::string>& s = t.console.screens();
  // Entry 0 holds what came before the first clear, so the two screens of this job are entries 1
  // and 2.
  ASSERT_EQ(2, t.console.clears());
  // The beep comes before the screen is cleared.
  EXPECT_EQ(kSendHeading + "Enter HP-71 destination coordinate file (default = OLD) > jo b\n\a",
            s[1]);
  EXPECT_EQ(
      "Descriptor file JO BD does not exist.\nNo descriptors will be transferred.\n\n"
      "Do you wish to continue? (Y/N)\n",
      s[2]);
  // Only the case changes; the blank inside the typed name is kept in the status and on the wire.
  EXPECT_EQ("JO B", t.ctx.status.defaultHp71CoordFile);
  EXPECT_EQ(300, t.ctx.status.hp71Count);
  EXPECT_EQ(0, t.ctx.status.hp71DescWidth);
  EXPECT_EQ("NOTES", t.ctx.status.defaultHp71TextFile);
}

TEST(CoordinateJobTest, MissingHp71FileLosesTheDefault) {
  ScratchDir dir;
  TestProgram t;
  CoordFileMemory memory;
  // "ABC" in place of the count reads as 0, so the file counts as missing although a width and a
  // text file name follow.
  ScriptedHp71 wire(t, {
                           {"4\r\n", "NAME\r\n"},
                           {"GONE\r\n", "x\r\nABC\r\n16\r\n?\r\n", true},
                       });
  t.console.typeLine("gone");
  t.console.typeLine("");  // no default now: back to the menu, nothing sent
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ(kReceiveHeading + "\aGONE does not exist.\n\nEnter HP-71 source coordinate file > \n",
            t.console.screen());
  EXPECT_EQ("?", t.ctx.status.defaultHp71CoordFile);
}

TEST(CoordinateJobTest, AcceptedDefaultSendsNothingAndReceiveAsksNoDescriptorQuestion) {
  ScratchDir dir;
  TestProgram t;
  CoordFileMemory memory;
  // The fields are the name, the point count, the description width and the text file name. The
  // count of 5 makes the default usable without asking the HP-71, and the width of 0 would raise
  // the descriptor question if this were a send.
  t.ctx.status = {"JOB", 5, 0, "?"};
  ScriptedHp71 wire(t, {});
  t.console.typeLine("");
  t.console.typeLine("");  // no PC file: back to the menu
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ(kReceiveHeading + "Enter Velmira destination file name > \n", t.console.screen());
}

TEST(CoordinateJobTest, PcSourceChecks) {
  const struct {
    const char* name;
    // Both runners have the same signature, so one table can cover both kinds of file.
    void (*job)(ProgramContext&, CoordFileMemory&, Direction, bool);
    std::string prompt;
    std::string typed;
    std::string message;
  } cases[] = {
      {"fixed, other file", runFixedCoordinateJob, "Enter Velmira source file name > ", "notes.txt",
       "NOTES.TXT is not a Velmira coordinate file."},
      {"fixed, short file", runFixedCoordinateJob, "Enter Velmira source file name > ", "short",
       "SHORT is not a Velmira coordinate file."},
      {"fixed, missing", runFixedCoordinateJob, "Enter Velmira source file name > ", "none.crd",
       "NONE.CRD does not exist."},
      {"csv, missing", runCsvCoordinateJob, "Enter PC source file name > ", "none.csv",
       "NONE.CSV does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    // Neither file passes as a fixed-record file: one begins with "2cord" in small letters, the
    // other ends after four characters. The CSV row fails earlier, on a name that does not exist.
    dir.write("NOTES.TXT", "2cord      ,     ,\r\n");
    dir.write("SHORT", "2COR");
    TestProgram t;
    CoordFileMemory memory;
    t.ctx.status = {"JOB", 5, 10, "?"};
    ScriptedHp71 wire(t, {});
    // The three answers accept JOB, give the name that is refused, and leave at the repeated
    // prompt.
    t.console.typeLine("");
    t.console.typeLine(c.typed);
    t.console.typeLine("");
    EXPECT_EQ(-1, t.run([&] { c.job(t.ctx, memory, Direction::Send, false); }));
    EXPECT_EQ("", wire.mismatches());
    EXPECT_EQ("\a" + c.message + "\n\n" + kSendHeading + c.prompt + "\n", t.console.screen());
  }
}

TEST(CoordinateJobTest, FixedFileBeginningCoordIsAcceptedForSending) {
  ScratchDir dir;
  std::string file = fixedHeader(10, "     1", "    1") +
                     fixedRecord("1.00000000", "2.00000000", "3.00000", "A         ") + " ";
  // Five characters are replaced by five, so the records behind them keep their positions.
  file.replace(0, 5, "COORD");
  dir.write("OLD.CRD", file);
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 5, 10, "?"};
  // The point goes over as number, north, east, elevation and description. The file holds point 1
  // alone, so the "?" request after it ends the pass.
  std::vector<Exchange> script = {{"5\r\n", "NEXT\r\n"}};
  addPacedValues(&script, {"1", "1.00000000", "2.00000000", "3.00000", "A"});
  script.push_back({"?\r\n", "", true});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("old.crd");
  // The next two empty answers take the offered first and last point, both 1.
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
}

TEST(CoordinateJobTest, CsvFileWithoutAUsablePointIsEmpty) {
  ScratchDir dir;
  // The point numbers are 0, no number and negative, so no row gives a point from 1 up and the
  // range comes back empty.
  dir.write("JOB.CSV", "0,1,2,3,\r\nX,1,2,3,\r\n-5,1,2,3,\r\n");
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 5, 10, "?"};
  ScriptedHp71 wire(t, {});
  t.console.typeLine("");
  t.console.typeLine("job.csv");
  t.console.type("x");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::vector<std::string>& s = t.console.screens();
  // The scanning message has a screen of its own, cleared before the notice about the empty file
  // appears.
  EXPECT_EQ("Scanning JOB.CSV\n", s[s.size() - 2]);
  EXPECT_EQ("\aJOB.CSV is empty.\nTouch any key to continue\n", s.back());
  EXPECT_TRUE(t.console.scriptUsedUp());
}

TEST(CoordinateJobTest, RangePromptsKeepTheirMessageUntilAnAnswerFits) {
  ScratchDir dir;
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 250, 0, "?"};
  // Typed halves go to the even neighbour before they are sent: 12.5 becomes " 12" and 13.5
  // becomes " 14", with the leading blank that decimalText adds.
  ScriptedHp71 wire(t, {
                           {"6\r\n", "FIRST\r\n"},
                           {" 12\r\n", "LAST\r\n", true},
                           {" 14\r\n", "?\r\n", true},
                       });
  t.console.typeLine("");
  t.console.typeLine("out.csv");
  // Declines the listing, which a receive job asks about before the range.
  t.console.type("N");
  // 0 and 251 miss the range 1 to 250, and 12.5 is taken as 12. From then on the last point has to
  // lie between 12 and 250, so 5 and "abc", which reads as 0, are refused before 13.5 passes as
  // 14.
  for (const char* answer : {"0", "251", "12.5", "5", "abc", "13.5"}) t.console.typeLine(answer);
  t.console.type("y");
  t.console.typeLine("");  // a later pass with no first point moves nothing
  t.console.type("xn");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::string first = "First point must be between 1 and 250.";
  const std::string last = "Last point must be between 12 and 250.";
  std::string transcript = t.console.transcript();
  EXPECT_THAT(transcript, testing::HasSubstr(
                              "[CLS]\nEnter first point to transfer (default = 1) > 0\n"
                              "[CLS]\n\a" +
                              first +
                              "\n\nEnter first point to transfer (default = 1) > 251\n"
                              "[CLS]\n\a" +
                              first +
                              "\n\nEnter first point to transfer (default = 1) > 12.5\n"
                              "[CLS]\nEnter last point to transfer (default = 250) > 5\n"
                              "[CLS]\n\a" +
                              last +
                              "\n\nEnter last point to transfer (default = 250) > abc\n"
                              "[CLS]\n\a" +
                              last + "\n\nEnter last point to transfer (default = 250) > 13.5\n"));
  // A later pass offers no default for the first point. The repeat question appears twice because
  // the x does not answer it and the screen is drawn again.
  EXPECT_THAT(transcript, testing::HasSubstr("[CLS]\nEnter first point to transfer > \n"
                                             "[CLS]\nDo you wish to transfer more? (Y/N)\n"
                                             "[CLS]\nDo you wish to transfer more? (Y/N)\n"));
  // The HP-71 answered the last point with "?", so no record was written.
  EXPECT_EQ("", dir.read("OUT.CSV"));
}

TEST(CoordinateJobTest, TheBoundsThemselvesAreAcceptedRangeAnswers) {
  // The lowest and the highest point of the HP-71 file may be typed as the
  // first and as the last point, with no message.
  struct Case {
    // The first point is the lower bound for the last one, so the pairs 250, 250 and 1, 1 check
    // that a range of a single point passes.
    const char *first, *last;
  } cases[] = {{"1", "250"}, {"250", "250"}, {"1", "1"}};
  for (const Case& c : cases) {
    ScratchDir dir;
    TestProgram t;
    CoordFileMemory memory;
    t.ctx.status = {"JOB", 250, 0, "?"};
    ScriptedHp71 wire(t, {
                             {"6\r\n", "FIRST\r\n"},
                             {" " + std::string(c.first) + "\r\n", "LAST\r\n", true},
                             {" " + std::string(c.last) + "\r\n", "?\r\n", true},
                         });
    t.console.typeLine("");
    t.console.typeLine("out.csv");
    t.console.type("N");
    t.console.typeLine(c.first);
    t.console.typeLine(c.last);
    t.console.type("n");
    EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Receive, false); }))
        << c.first << ".." << c.last;
    EXPECT_EQ("", wire.mismatches()) << c.first << ".." << c.last;
    // The transcript is searched rather than the final screen, since a refusal would have been
    // cleared away by then.
    EXPECT_THAT(t.console.transcript(), testing::Not(testing::HasSubstr("must be between")))
        << c.first << ".." << c.last;
  }
}

TEST(CoordinateJobTest, SendWithNoPointBetweenTheBoundsEndsWithANotice) {
  ScratchDir dir;
  dir.write("HIGH.CSV", "500,1,2,3,\r\n600,1,2,3,\r\n");
  TestProgram t;
  CoordFileMemory memory;
  // With 300 points on the HP-71 and 500 as the file's lowest, the bounds become 500 and min(600,
  // 300) = 300, which leaves nothing to choose.
  t.ctx.status = {"JOB", 300, 10, "?"};
  ScriptedHp71 wire(t, {});
  t.console.typeLine("");
  t.console.typeLine("high.csv");
  // This key answers the notice. No range answer is queued, because the job has to end without
  // asking for one.
  t.console.type(" ");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ(
      "\aNo point can be transferred: the points that may be chosen would run\nfrom 500 to 300.\n\n"
      "Press any key to continue.\n",
      t.console.screen());
  EXPECT_TRUE(t.console.scriptUsedUp());
}

}  // namespace
