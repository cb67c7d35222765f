/*
 * Runs sendTextFile against a scripted HP-71 and a scripted console, so that both the bytes on the
 * wire and the screens are checked. A test writes the PC file where it needs one, lists the
 * expected exchanges in order, queues the operator's keys and then runs the transfer. An empty
 * mismatches() means the conversation went as scripted. In the scripts, the flag true stands on
 * sends that follow a completed receivePaced, and a function in an entry changes the PC file at
 * that point of the exchange.
 */
#include "textxfer/send_text_file.h"

#include <gtest/gtest.h>

#include "base/progress_text.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_hp71.h"
#include "testing/test_program.h"

using namespace std::string_literals;

namespace {

const char kFileName[] = "FILE NAME?\r\n";
// During the data lines the sender waits for this reply but does not look at its text. After the
// size, a reply other than "-" lets the transfer go on, so the scripts may answer with "OK" or
// with this prompt.
const char kNextLine[] = "NEXT LINE?\r\n";

/// The exchange up to an accepted new HP-71 file NOTES.
std::vector<Exchange> upToAcceptedName() {
  // Commands, names and sizes end in CR LF and an extra CR, as sendLineExtraCr puts them on the
  // line. The tests type "notes"; the sender turns it into upper case before it goes out.
  return {{"8\r\n\r", kFileName}, {"NOTES\r\n\r", "+\r\n"}};
}

// The size counts the file's bytes, not what is sent. The case with \x1a announces 11 bytes, yet
// its one data line is ONE, because reading stops at that character. The case with NULs announces
// 7, and neither the NUL inside ONE nor the one after the line end produces output. LF followed by
// CR counts as two line ends, hence the empty line before TWO.
TEST(SendTextFileTest, DataLinesAndSizeOfEachKindOfFile) {
  typedef std::vector<std::string> Lines;
  struct Case {
    std::string bytes;
    Lines sent;
  } cases[] = {
      {"ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"ONE\nTWO\n", {"ONE", "TWO"}},  // LF line ends: no CR in the file
      {"ONE\n\n?\nLAST", {"ONE", "", "?", "LAST"}},
      {"ONE\nTWO\r\n", {"ONE", "TWO"}},  // mixed: each kind ends a line
      {"ONE\r\nTWO\nTHREE\r\nFOUR\r\n", {"ONE", "TWO", "THREE", "FOUR"}},
      {"ONE\rTWO", {"ONE", "TWO"}},
      {"ONE\n\rTWO\r\n", {"ONE", "", "TWO"}},
      {"O\0NE\r\n\0"s, {"ONE"}},
      {"ONE\r\n\x1aTWO\r\n", {"ONE"}},
      {"ONE\r\n\r\n?\r\nLAST", {"ONE", "", "?", "LAST"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("job.txt", c.bytes);
    TestProgram t;
    std::vector<Exchange> script = upToAcceptedName();
    script.push_back({" " + std::to_string(c.bytes.size()) + "\r\n\r", "OK\r\n", true});
    std::string screen;
    for (const std::string& line : c.sent) {
      // Data lines go out raw, without a line end. That keeps a file line "?" apart from the
      // closing "?", which carries CR LF CR.
      script.push_back({line, kNextLine, true});
      screen += line + "\n";
    }
    script.push_back({"?\r\n\r", "", true});
    ScriptedHp71 hp71(t, script);
    t.console.typeLine("job.txt");
    t.console.typeLine("notes");
    // A result of -1 means sendTextFile came back to its caller; when the program is ended
    // instead, run gives the exit status.
    EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); })) << c.bytes;
    EXPECT_EQ("", hp71.mismatches()) << c.bytes;
    EXPECT_EQ(screen, t.console.screen()) << c.bytes;
    EXPECT_EQ("NOTES", t.ctx.status.defaultHp71TextFile);
  }
}

TEST(SendTextFileTest, TheProgressLineCountsTheBytesOfTheLinesSent) {
  ScratchDir dir;
  std::string bytes;
  // Each line is 7 characters and CR LF, 9 bytes, so 50 lines make the 450 announced below. The
  // meter follows the reader's position, which includes the line ends that never reach the wire.
  for (int i = 10; i < 60; ++i) bytes += "LINE " + std::to_string(i) + "\r\n";
  dir.write("job.txt", bytes);
  TestProgram t;
  std::vector<Exchange> script = upToAcceptedName();
  script.push_back({" 450\r\n\r", "OK\r\n", true});
  for (int i = 10; i < 60; ++i) script.push_back({"LINE " + std::to_string(i), kNextLine, true});
  script.push_back({"?\r\n\r", "", true});
  ScriptedHp71 hp71(t, script);
  t.console.typeLine("job.txt");
  t.console.typeLine("notes");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ("", hp71.mismatches());

  const std::vector<std::string>& shown = t.console.progress();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Sending JOB.TXT: 0 of 450 bytes, 0%");
  EXPECT_EQ(shown[1], "Sending JOB.TXT: 9 of 450 bytes, 2%");
  // Each line goes after a tenth of a second's pause: 90 bytes a second.
  for (const std::string& text : shown) {
    // Takes the number after ": "; stoi stops at the blank before "of".
    int sent = std::stoi(text.substr(text.find(": ") + 2));
    EXPECT_EQ(sent % 9, 0) << "the count stands at a line end: " << text;
    size_t at = text.find("%, ");
    // Early progress texts carry no time left yet, so there is nothing to compare.
    if (at == std::string::npos) continue;
    // With 90 bytes sent, for example, 360 remain, which is 4 seconds.
    double left = (450 - sent) / 90.0;
    EXPECT_EQ(text.substr(at + 3), timeLeftText(left)) << text;
  }
  EXPECT_NE(shown.back().find(" s left"), std::string::npos) << shown.back();
  // Ending the meter must take its line off the console.
  EXPECT_FALSE(t.console.progressShowing());
}

TEST(SendTextFileTest, MixedLineEndsAndAFileThatGrewAreToldBesideTheSummary) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string appended;  ///< written to the file once its size has gone out
    std::vector<std::string> sent;
    std::vector<std::string> notes;
  } cases[] = {
      {"one kind", "ONE\nTWO\n", "", {"ONE", "TWO"}, {}},
      {"mixed",
       "ONE\r\nTWO\nTHREE\rFOUR\r\n",
       "",
       {"ONE", "TWO", "THREE", "FOUR"},
       {"JOB.TXT has line ends of several kinds (CR LF, LF, CR): each one ended a line."}},
      {"grown",
       "ONE\r\nTWO\r\n",
       "THREE\r\n",
       {"ONE", "TWO"},
       {"JOB.TXT grew while it was sent: only its first 10 bytes, the size told to the HP-71, "
        "went out."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("job.txt", c.bytes);
    TestProgram t;
    std::vector<Exchange> script = upToAcceptedName();
    // The file is rewritten when the size is exchanged, after the reader has opened it. With
    // nothing appended the bytes stay the same and no change may be reported. In the grown case 10
    // bytes become 17, and THREE must not be sent.
    script.push_back({" " + std::to_string(c.bytes.size()) + "\r\n\r", "OK\r\n", true,
                      [&] { dir.write("job.txt", c.bytes + c.appended); }});
    for (const std::string& line : c.sent) script.push_back({line, kNextLine, true});
    script.push_back({"?\r\n\r", "", true});
    ScriptedHp71 hp71(t, script);
    t.console.typeLine("job.txt");
    t.console.typeLine("notes");
    EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
    EXPECT_EQ("", hp71.mismatches());
    // Each note stands on a line of its own below the summary.
    std::string summary = std::to_string(c.sent.size()) + " lines sent from JOB.TXT to the HP-71.";
    for (const std::string& note : c.notes) summary += "\n" + note;
    EXPECT_EQ(summary, t.ctx.transferSummary);
  }
}

TEST(SendTextFileTest, RefusedNameAndExistingHp71File) {
  ScratchDir dir;
  dir.write("JOB.TXT", "A\r\n");
  TestProgram t;
  // The refusal holds two lines: the error text becomes the message on the next screen, and the
  // prompt after it is read and dropped when the name is asked again. Answering N sends "-" and
  // asks for a name once more; answering Y sends "+", and the size follows.
  ScriptedHp71 wire(t, {
                           {"8\r\n\r", kFileName},
                           {"BAD*NAME\r\n\r", "ERR:Invalid Name\r\nFILE NAME?\r\n"},
                           {"NOTES\r\n\r", "-\r\n", true},
                           {"-\r\n\r", kFileName, true},
                           {"NOTES\r\n\r", "-\r\n"},
                           {"+\r\n\r", "FILE SIZE?\r\n", true},
                           {" 3\r\n\r", kNextLine, true},
                           {"A", kNextLine, true},
                           {"?\r\n\r", "", true},
                       });
  t.console.typeLine("job.txt");
  t.console.typeLine("bad*name");
  t.console.typeLine("no tes");
  t.console.type("N");
  t.console.typeLine(" notes ");
  // The x is no answer, so the question is drawn again before Y is taken.
  t.console.type("xY");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  const std::vector<std::string>& s = t.console.screens();
  // One clear for the PC file name, three for HP-71 names, three for the question and one for the
  // data. s[n] is the screen after the nth clear.
  ASSERT_EQ(8, t.console.clears());
  EXPECT_EQ("Enter HP-71 text file name > bad*name\n", s[2]);
  EXPECT_EQ("\aERR:Invalid Name\n\nEnter HP-71 text file name > no tes\n", s[3]);
  const std::string question =
      "\aNOTES already exists in the HP-71.\n\nDo you wish to overwrite it?\n";
  EXPECT_EQ(question, s[4]);
  // The error text was shown once and does not return here. The prompt echoes the name as typed,
  // blanks included.
  EXPECT_EQ("Enter HP-71 text file name >  notes \n", s[5]);
  EXPECT_EQ(question, s[6]);
  EXPECT_EQ(question, s[7]);
  EXPECT_EQ("A\n", s[8]);
}

TEST(SendTextFileTest, EmptyHp71NameCancelsTheCommand) {
  // Blanks are removed before the test for an empty name, so both answers cancel.
  for (const char* typed : {"", "   "}) {
    ScratchDir dir;
    dir.write("JOB.TXT", "A\r\n");
    TestProgram t;
    // A cancel replaces the earlier default with "?" and does not restore it.
    t.ctx.status.defaultHp71TextFile = "OLD";
    ScriptedHp71 wire(t, {{"8\r\n\r", kFileName}, {"?\r\n\r", ""}});
    t.console.typeLine("job.txt");
    t.console.typeLine(typed);
    EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
    EXPECT_EQ("", wire.mismatches());
    EXPECT_EQ("?", t.ctx.status.defaultHp71TextFile);
  }
}

TEST(SendTextFileTest, NothingIsSentBeforeAPcFileIsChosen) {
  ScratchDir dir;
  TestProgram t;
  t.console.typeLine("missing.txt");
  t.console.typeLine("");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  // The command "8" waits for a PC name, so giving up here leaves no HP-71 command to end.
  EXPECT_EQ("", t.port.sent);
  EXPECT_EQ("\aMISSING.TXT does not exist.\n\nEnter PC text file name > \n", t.console.screen());
}

TEST(SendTextFileTest, NotEnoughMemoryEndsTheTransfer) {
  ScratchDir dir;
  dir.write("JOB.TXT", "A\r\nB\r\n");
  TestProgram t;
  std::vector<Exchange> script = upToAcceptedName();
  // After "-" the HP-71 has ended the command itself: neither data nor a closing "?" may follow.
  script.push_back({" 6\r\n\r", "-\r\n", true});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("job.txt");
  t.console.typeLine("notes");
  t.console.type("q");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ("\aHP-71 does not have enough available memory.\n\nPress any key to continue.\n",
            t.console.screen());
  // The q must have been taken by the notice, not left waiting for the menu.
  EXPECT_TRUE(t.console.scriptUsedUp());
}

TEST(SendTextFileTest, SourceGoneBeforeItIsOpenedEndsTheHp71CommandCleanly) {
  ScratchDir dir;
  dir.write("JOB.TXT", "A\r\n");
  TestProgram t;
  // The file is removed after its name was accepted but before it is opened. The HP-71 still
  // expects a size, so it gets 0 and then the closing "?".
  ScriptedHp71 wire(t, {
                           {"8\r\n\r", kFileName, false, [&] { std::remove("JOB.TXT"); }},
                           {"NOTES\r\n\r", "+\r\n"},
                           {" 0\r\n\r", kNextLine, true},
                           {"?\r\n\r", "", true},
                       });
  t.console.typeLine("job.txt");
  t.console.typeLine("notes");
  t.console.type(" ");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ(
      "\aJOB.TXT cannot be opened: No such file or directory.\n"
      "Nothing was sent; the HP-71 file NOTES is empty.\n\nPress any key to continue.\n",
      t.console.screen());
}

TEST(SendTextFileTest, EscAtAReplyWaitEndsTheProgram) {
  ScratchDir dir;
  dir.write("JOB.TXT", "A\r\n");
  TestProgram t;
  ScriptedHp71 wire(t, {
                           {"8\r\n\r", kFileName},
                           {"NOTES\r\n\r", "+\r\n"},
                           {"7\r\n", ""},
                       });
  t.console.typeLine("job.txt");
  t.console.typeLine("notes");
  // The key takes effect at the wait for the reply to NOTES, so "7" goes out where the size would
  // have been.
  t.console.pressDuringWait("\x1b");
  EXPECT_EQ(0, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ("", wire.mismatches());
}

}  // namespace
