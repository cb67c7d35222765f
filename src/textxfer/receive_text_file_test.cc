/*
 * Drives receiveTextFile() through whole dialogues and checks what reaches the disk, the screen,
 * the printer and the menu's summary. Each test queues the operator's keys in the order of the
 * prompts (HP-71 file, destination, print or not) and scripts the HP-71's answers before t.run()
 * starts the transfer. A run that goes back to the menu gives -1, while ESC and a stop signal give
 * exit codes of their own. The screen after the nth clear is screens()[n].
 */
#include "textxfer/receive_text_file.h"

#include <gtest/gtest.h>

#include "testing/esc_while_printing.h"
#include "testing/file_size_limit.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_hp71.h"
#include "testing/test_program.h"

namespace {

// The literal is split because C and D are hex digits: written in one piece, they would be read as
// part of the \x escape.
const std::string kEscLine =
    "AB\x1b"
    "CD";

TEST(ReceiveTextFileTest, DefaultNameStreamsStraightIntoTheFile) {
  ScratchDir dir;
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  // An empty answer takes the default without asking the HP-71, so "3" is the first command and no
  // "2" comes before it. AFTER stands behind the "?" that ends the stream, so neither the file nor
  // the count of 4 may include it.
  ScriptedHp71 wire(t, {{"3\r\n", "ONE\r\n\r\n" + kEscLine + "\r\n\x1bX\r\n?\r\nAFTER\r\n?\r\n"}});
  t.console.typeLine("");
  t.console.typeLine("out.txt");
  // The x is neither yes nor no, so the question is drawn a second time before n answers it.
  t.console.type("xn");
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ("ONE\r\n\r\n" + kEscLine + "\r\n\x1bX\r\n", dir.read("OUT.TXT"));
  const std::vector<std::string>& s = t.console.screens();
  // One clear for each of the two name prompts, two for the print question drawn twice, and one by
  // askPrint() after the answer, which gives the stream an empty screen.
  ASSERT_EQ(5, t.console.clears());
  EXPECT_EQ("Enter HP-71 text file (default = NOTES) > \n", s[1]);
  EXPECT_EQ("Enter destination file name > out.txt\n", s[2]);
  EXPECT_EQ("Do you wish to print this file? (Y/N)\n", s[3]);
  EXPECT_EQ("Do you wish to print this file? (Y/N)\n", s[4]);
  // The screen gets displayCopy(), cut at the first ESC: AB is left of the third line and nothing
  // of the fourth. The file above has both in full.
  EXPECT_EQ("ONE\n\nAB\n\n", s[5]);
  EXPECT_EQ("", t.printer.out);
  EXPECT_EQ("NOTES", t.ctx.status.defaultHp71TextFile);
  // For the menu to show; the end marker is no line of the file.
  EXPECT_EQ("4 lines stored in OUT.TXT.", t.ctx.transferSummary);
}

TEST(ReceiveTextFileTest, TheCheckComparesASecondReadingWithTheFileJustWritten) {
  // Lines that hold a lone CR or LF, or nothing, come back from the file
  // exactly as they were written.
  const std::string first = "ONE\r\n\r\nA\rB\r\nC\n\r\n" + kEscLine + "\r\n";
  struct Case {
    std::string second, summary;
  } cases[] = {
      {first, "5 lines read twice from the HP-71: both readings alike."},
      {"ONE\r\n\r\nA\rC\r\nC\n\r\n" + kEscLine + "\r\n",
       "Line 3: the two readings differ.\n"
       "5 lines read twice from the HP-71: 1 differs; OUT.TXT keeps the first reading: receive "
       "it again."},
      {"ONE\r\n\r\n",
       "Line 3: only in the first reading.\nLine 4: only in the first reading.\n"
       "Line 5: only in the first reading.\n"
       "5 lines read twice from the HP-71: 3 differ; OUT.TXT keeps the first reading: receive "
       "it again."},
      {first + "MORE\r\n",
       "Line 6: only in the second reading.\n"
       "5 lines read twice from the HP-71: 1 differs; OUT.TXT keeps the first reading: receive "
       "it again."},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    TestProgram t;
    t.ctx.verify = true;
    t.ctx.status.defaultHp71TextFile = "NOTES";
    // The second reading needs only another "3"; the file is not named again with "2".
    ScriptedHp71 wire(t, {{"3\r\n", first + "?\r\n"}, {"3\r\n", c.second + "?\r\n", true}});
    t.console.typeLine("");
    t.console.typeLine("out.txt");
    t.console.type("n");
    EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
    EXPECT_EQ("", wire.mismatches());
    // Whatever the second reading brings, the file keeps the first.
    EXPECT_EQ(first, dir.read("OUT.TXT"));
    EXPECT_EQ("5 lines stored in OUT.TXT.\n" + c.summary, t.ctx.transferSummary) << c.second;
  }
}

TEST(ReceiveTextFileTest, TypedNameIsCheckedByTheHp71) {
  ScratchDir dir;
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  // The typed "me mo" goes out as MEMO, without its blank and in upper case. The reply "?" means
  // there is no such file, which also sets the default to "?", the mark for none.
  ScriptedHp71 wire(t, {
                           {"2\r\n", "FILE NAME?\r\n"},
                           {"MEMO\r\n", "?\r\n", true},
                           {"2\r\n", "FILE NAME?\r\n"},
                           {"\r\n", "OK\r\n", true},
                       });
  t.console.typeLine("me mo");
  t.console.typeLine("");  // no default any more: back to the menu
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("?", t.ctx.status.defaultHp71TextFile);
  EXPECT_EQ("\aMEMO does not exist.\n\nEnter HP-71 text file > \n", t.console.screen());

  // Blanks only are a name: an empty one goes to the HP-71.
  t.console.typeLine("   ");
  // The stored name is now empty, which is not the same as "?": chooseHp71File() would still
  // accept it as a default.
  t.console.typeLine("");  // no destination: back to the menu, the name stays
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ("", t.ctx.status.defaultHp71TextFile);
}

TEST(ReceiveTextFileTest, PrintedCopyWrapsAt80AndEndsWithAFormFeed) {
  ScratchDir dir;
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  std::string longLine(85, 'L');
  ScriptedHp71 wire(t, {{"3\r\n", longLine + "\r\n" + kEscLine + "\r\n\r\n?\r\n"}});
  t.console.typeLine("");
  t.console.typeLine("out.txt");
  t.console.type("Y");
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  // Only the printed copy is wrapped, 85 characters becoming 80 and 5, and cut at the ESC; the
  // file keeps each line whole.
  EXPECT_EQ(std::string(80, 'L') + "\r\nLLLLL\r\nAB\r\n\r\n\f", t.printer.out);
  EXPECT_EQ(std::vector<std::string>{"OUT.TXT"}, t.printer.titles);  // the print job's name
  EXPECT_EQ(longLine + "\r\n" + kEscLine + "\r\n\r\n", dir.read("OUT.TXT"));
}

TEST(ReceiveTextFileTest, ExistingDestinationIsReplacedOnlyAfterYes) {
  ScratchDir dir;
  dir.write("out.txt", "OLD\r\n");
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  ScriptedHp71 wire(t, {{"3\r\n", "NEW\r\n?\r\n"}});
  t.console.typeLine("");
  t.console.typeLine("out.txt");
  // N refuses to replace out.txt, so the name is asked for again. The same name in capitals finds
  // the same file, Y agrees, and the last N belongs to the print question.
  t.console.type("N");
  t.console.typeLine("OUT.TXT");
  t.console.type("Y");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  // The replacement keeps the spelling of the file it replaces.
  EXPECT_EQ("NEW\r\n", dir.read("out.txt"));
  EXPECT_FALSE(dir.exists("OUT.TXT"));
}

TEST(ReceiveTextFileTest, DestinationThatCannotBeCreatedIsAskedForAgain) {
  ScratchDir dir;
  dir.write("FILE", "keep");
  dir.makeDir("job.txt");
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  // The script is empty because nothing may be sent: the default name needs no "2", and "3" waits
  // until a destination has been created.
  ScriptedHp71 wire(t, {});
  t.console.typeLine("");
  t.console.typeLine("nodir\\out.txt");
  t.console.typeLine("file\\out.txt");
  t.console.typeLine("");
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  const std::vector<std::string>& s = t.console.screens();
  ASSERT_EQ(4, t.console.clears());
  EXPECT_EQ(
      "\aNODIR\\OUT.TXT cannot be created: No such file or directory\n\n"
      "Enter destination file name > file\\out.txt\n",
      s[3]);
  EXPECT_EQ(
      "\aFILE\\OUT.TXT cannot be created: Not a directory\n\nEnter destination file name > \n",
      s[4]);
  EXPECT_EQ("keep", dir.read("FILE"));
}

TEST(ReceiveTextFileTest, EscDuringTheStreamKeepsTheLinesReceived) {
  ScratchDir dir;
  TestProgram t;
  // The ESC comes from the printer, so the print question must be answered Y, and the context is
  // built anew to hold this printer.
  EscWhilePrinting printer(t.console, 2);
  ProgramContext ctx(t.console, t.link, printer, t.clock);
  ctx.status.defaultHp71TextFile = "NOTES";
  ScriptedHp71 wire(t, {{"3\r\n", "ONE\r\nTWO\r\nTHREE\r\n"}, {"7\r\n", ""}});
  t.console.typeLine("");
  t.console.typeLine("out.txt");
  t.console.type("Y");
  EXPECT_EQ(0, t.run([&] { receiveTextFile(ctx); }));
  EXPECT_EQ("", wire.mismatches());
  // TWO is added to the file before it is printed, so it is kept although the ESC arrives during
  // its printing. THREE was sent but never taken from the link.
  EXPECT_EQ("ONE\r\nTWO\r\n", dir.read("OUT.TXT"));
}

TEST(ReceiveTextFileTest, StopSignalDuringTheStreamKeepsTheLinesReceived) {
  ScratchDir dir;
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  ScriptedHp71 wire(t, {{"3\r\n", "ONE\r\nTWO\r\n"}, {"7\r\n", ""}});
  t.console.typeLine("");
  t.console.typeLine("out.txt");
  t.console.type("N");
  t.console.signalWhenDone(15);
  // 143 is 128 + 15, the usual exit code for an end by signal 15, SIGTERM.
  EXPECT_EQ(143, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ("ONE\r\nTWO\r\n", dir.read("OUT.TXT"));
}

TEST(ReceiveTextFileTest, FullDiskIsToldAfterTheStream) {
  ScratchDir dir;
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  ScriptedHp71 wire(t, {{"3\r\n", "ONE\r\nTWO\r\nTHREE\r\n?\r\n"}});
  t.console.typeLine("");
  t.console.typeLine("out.txt");
  t.console.type("N");
  t.console.type(" ");
  {
    // Eight bytes hold "ONE\r\n" and the bare letters of TWO, so the writer cuts the file back to
    // 5 bytes.
    FileSizeLimit limit(8);
    EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  }
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ("ONE\r\n", dir.read("OUT.TXT"));
  // This is the screen before the notice cleared it. All three lines are there because the loop
  // reads on to the "?" after a failed write, which leaves no rest of the stream on the link.
  EXPECT_EQ("ONE\nTWO\nTHREE\n", t.console.screens()[t.console.clears() - 1]);
  EXPECT_EQ(
      "\aOUT.TXT could not be written to its end: File too large.\n"
      "It holds the lines received before the failure.\n\nPress any key to continue.\n",
      t.console.screen());
  EXPECT_EQ("", t.ctx.transferSummary);  // the notice has told what happened
}

TEST(ReceiveTextFileTest, PrinterNoticeIsShownOnceAfterTheDocument) {
  ScratchDir dir;
  TestProgram t;
  t.ctx.status.defaultHp71TextFile = "NOTES";
  t.printer.notice = "The printer failed: lp: not found\nThe document is kept in PRINT001.TXT.";
  ScriptedHp71 wire(t, {{"3\r\n", "ONE\r\n?\r\n"}});
  t.console.typeLine("");
  t.console.typeLine("out.txt");
  // Y asks for the printed copy, without which no printer notice is shown; the blank is the key
  // that dismisses it.
  t.console.type("Y ");
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ(
      "\aThe printer failed: lp: not found\nThe document is kept in PRINT001.TXT.\n\n"
      "Press any key to continue.\n",
      t.console.screen());
  // The notice is emptied by being shown, so it cannot come up a second time.
  EXPECT_EQ("", t.printer.notice);
}

}  // namespace
