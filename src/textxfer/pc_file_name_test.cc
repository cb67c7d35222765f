/*
 * Checks how a typed PC file name is judged, found on disk and, for a destination, cleared out of
 * the way before the prompt returns it. The prompt tests queue their keys first, run the prompt to
 * its end and then compare the screens. A clear starts a new screen, so screens()[0] is what stood
 * before the first prompt and screens()[1] is that prompt.
 */
#include "textxfer/pc_file_name.h"

#include <gtest/gtest.h>

#include "base/number_text.h"
#include "testing/scratch_dir.h"
#include "testing/test_program.h"

namespace {

// The limits apply to what follows the last backslash; a drive prefix and forward slashes count as
// characters of the name. D:REPORT.TXT has exactly 12 and passes, D:REPORTS.TXT has 13 and fails.
// ABCDEFGHI.TX also has 12, but its dot is the tenth character and the ninth is the last place
// allowed. A trailing backslash leaves an empty name, which passes.
TEST(PcFileNameTest, StructuralCheck) {
  struct Case {
    const char* name;
    bool passes;
  } cases[] = {
      {"ABCDEFGH.TXT", true},
      {"ABCDEFGH", true},
      {"ABCDEFGHI", false},
      {"ABCDEFGHI.TX", false},
      {"FILE.TEXT", false},
      {"FILE.", true},
      {".TXT", false},
      {"A.B.C", false},
      {"C:\\SURVEY\\JOB12.TXT", true},
      {"..\\JOB12.TXT", true},
      {"D:REPORT.TXT", true},
      {"D:REPORTS.TXT", false},
      {"C:\\SURVEY\\", true},
      {"        ", true},
      {"         ", false},
      {"A/B/C/D.TXT", true},
      {"SURVEY.D\\A.B.C", false},
      {"X.ABCD\\JOB.TXT", true},
      {"ABCDEFGHIJKLM.T", false},
      {"AB.CD.", false},
  };
  for (const Case& c : cases) {
    TestProgram t;
    EXPECT_EQ(c.passes, checkPcFileName(t.ctx, c.name)) << c.name;
    EXPECT_EQ(c.passes ? "" : "Bad file name", t.ctx.pendingMessage) << c.name;
  }
}

// Names are matched without regard to case, and an empty file counts as existing. The dangling
// link fails because the probe's open follows it; the pipe does not block the probe, but is not a
// regular file.
TEST(PcFileNameTest, ProbeWantsAReadableRegularFile) {
  ScratchDir dir;
  dir.write("job12.txt", "x");
  dir.makeDir("survey");
  dir.write("survey/pts.txt", "");
  ASSERT_TRUE(dir.makeLink("nowhere", "DANGLING"));
  ASSERT_TRUE(dir.makePipe("PIPE"));
  EXPECT_TRUE(pcFileExists("JOB12.TXT"));
  EXPECT_TRUE(pcFileExists("SURVEY\\PTS.TXT"));
  EXPECT_TRUE(pcFileExists(upperCase(dir.path()) + "/SURVEY/PTS.TXT"));
  EXPECT_FALSE(pcFileExists("SURVEY"));
  EXPECT_FALSE(pcFileExists("SURVEY\\"));
  EXPECT_FALSE(pcFileExists("DANGLING"));
  EXPECT_FALSE(pcFileExists("PIPE"));
  EXPECT_FALSE(pcFileExists("JOB12.TXT\\X"));
  EXPECT_FALSE(pcFileExists("NOFILE.TXT"));
  EXPECT_FALSE(pcFileExists("C:JOB12.TXT"));
}

TEST(PcFileNameTest, SourcePromptRepeatsWithItsMessages) {
  ScratchDir dir;
  dir.write("Job12.txt", "x");
  TestProgram t;
  t.console.typeLine("abcdefghi");
  t.console.typeLine("missing.txt");
  t.console.typeLine("job12.txt");
  PcFileAnswer a = askPcFileName(t.ctx, "Enter PC text file name > ", PcFileRole::Source);
  EXPECT_FALSE(a.abandoned);
  EXPECT_EQ("JOB12.TXT", a.name);
  // The name comes back in upper case, while the path keeps the spelling on disk, which is needed
  // to open the file on a case-sensitive system.
  EXPECT_EQ("Job12.txt", a.path);
  ASSERT_EQ(3, t.console.clears());
  EXPECT_EQ("Enter PC text file name > abcdefghi\n", t.console.screens()[1]);
  EXPECT_EQ("\aBad file name\n\nEnter PC text file name > missing.txt\n", t.console.screens()[2]);
  EXPECT_EQ("\aMISSING.TXT does not exist.\n\nEnter PC text file name > job12.txt\n",
            t.console.screens()[3]);
}

TEST(PcFileNameTest, EmptyAnswerAbandonsButBlanksAreAName) {
  ScratchDir dir;
  TestProgram t;
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::Source).abandoned);
  t.console.typeLine("   ");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::Source).abandoned);
  // Four spaces: the three typed blanks, which pass as a name, and the one that starts the
  // message's own text.
  EXPECT_EQ("\a    does not exist.\n\n> \n", t.console.screen());
}

TEST(PcFileNameTest, RefusedNamesSayWhy) {
  ScratchDir dir;
  dir.write("job12.txt", "a");
  dir.write("JOB12.TXT", "b");
  TestProgram t;
  t.console.typeLine("job12.txt");
  // Its twelve characters pass the structural check, so the path lookup refuses it with its own
  // message, not as a bad file name.
  t.console.typeLine("d:report.txt");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::TextDestination).abandoned);
  EXPECT_EQ(
      "\aJOB12.TXT: several files match \"JOB12.TXT\", differing only in case\n\n> d:report.txt\n",
      t.console.screens()[2]);
  EXPECT_EQ("\aD:REPORT.TXT: there are no drive letters here; leave out \"D:\"\n\n> \n",
            t.console.screens()[3]);
  EXPECT_EQ("a", dir.read("job12.txt"));
  EXPECT_EQ("b", dir.read("JOB12.TXT"));
}

TEST(PcFileNameTest, OverwriteAsksAgainOnOtherKeysAndDeletesOnYes) {
  ScratchDir dir;
  dir.write("notes.txt", "old");
  TestProgram t;
  t.console.typeLine("Notes.txt");
  t.console.type("xn");
  t.console.typeLine("notes.txt");
  t.console.type("y");
  PcFileAnswer a = askPcFileName(t.ctx, "> ", PcFileRole::TextDestination);
  EXPECT_EQ("notes.txt", a.path);
  // The old file is gone before the prompt returns, so the caller gets a free path to write to.
  EXPECT_FALSE(dir.exists("notes.txt"));
  const std::string question = "\aNOTES.TXT already exists.\n\nDo you wish to overwrite it?\n";
  // prompt, question twice, prompt again without a message, question.
  ASSERT_EQ(5, t.console.clears());
  EXPECT_EQ(question, t.console.screens()[2]);
  EXPECT_EQ(question, t.console.screens()[3]);
  EXPECT_EQ("> notes.txt\n", t.console.screens()[4]);
  EXPECT_EQ(question, t.console.screens()[5]);
}

TEST(PcFileNameTest, DeleteQuestionIsSilent) {
  ScratchDir dir;
  dir.write("PTS.CRD", "old");
  TestProgram t;
  t.console.typeLine("pts.crd");
  t.console.type("x\rN");
  t.console.typeLine("pts.crd");
  t.console.type("Y");
  PcFileAnswer a = askPcFileName(t.ctx, "> ", PcFileRole::CoordinateDestination);
  EXPECT_EQ("PTS.CRD", a.path);
  EXPECT_FALSE(dir.exists("PTS.CRD"));
  // Two prompts and two questions: x and the carriage return are passed over without a redraw,
  // where the overwrite question would draw itself again.
  ASSERT_EQ(4, t.console.clears());
  EXPECT_EQ("\aPTS.CRD already exists.\n\nDo you wish to delete it? (Y/N)\n",
            t.console.screens()[2]);
  EXPECT_EQ("> pts.crd\n", t.console.screens()[3]);
}

TEST(PcFileNameTest, PresentButUnreadableDestinationIsNeverReplacedUnasked) {
  ScratchDir dir;
  // The link's target does not exist, so pcFileExists() would call it absent. The question still
  // comes, because a destination is asked about when its path is present, even if nothing can be
  // opened there.
  ASSERT_TRUE(dir.makeLink("gone.txt", "LINK.TXT"));
  TestProgram t;
  t.console.typeLine("link.txt");
  t.console.type("N");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::TextDestination).abandoned);
  EXPECT_EQ("\aLINK.TXT already exists.\n\nDo you wish to overwrite it?\n", t.console.screens()[2]);
  EXPECT_TRUE(dir.exists("LINK.TXT"));
}

TEST(PcFileNameTest, FailedDeletionShowsTheSystemsReasonAndTouchesNothing) {
  ScratchDir dir;
  dir.makeDir("survey");
  dir.write("survey/keep.txt", "keep");
  TestProgram t;
  t.console.typeLine("survey");
  t.console.type("Y");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::TextDestination).abandoned);
  EXPECT_EQ("\aSURVEY cannot be deleted: Is a directory\n\n> \n", t.console.screen());
  EXPECT_EQ("keep", dir.read("survey/keep.txt"));
}

TEST(PcFileNameTest, AcceptorHasTheLastWord) {
  ScratchDir dir;
  TestProgram t;
  t.console.typeLine("a.txt");
  t.console.typeLine("b.txt");
  int calls = 0;
  PcFileAnswer a = askPcFileName(t.ctx, "> ", PcFileRole::TextDestination,
                                 [&](const PcFileAnswer& x, std::string* refusal) {
                                   ++calls;
                                   if (x.name != "A.TXT") return true;
                                   *refusal = "A.TXT cannot be created: No space left on device";
                                   return false;
                                 },
                                 {"Heading"});
  EXPECT_EQ("B.TXT", a.name);
  // Called once for each name that passed the prompt's own checks; a refusal becomes the message
  // above the heading at the next prompt.
  EXPECT_EQ(2, calls);
  EXPECT_EQ("\aA.TXT cannot be created: No space left on device\n\nHeading\n> b.txt\n",
            t.console.screen());
}

}  // namespace
