// A text file sent by the built program to an HP-71 played by the test on a
// pseudo-terminal that takes the PC's bytes at the pace of a 2400 bit/s
// cable: a line far longer than the line's output queue; ESC, a stop signal
// and a pulled cable while such a line is on its way; a file with LF line
// ends.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/hp71_line.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

/// A data line of `size` characters in which any lost or moved piece shows:
/// the offsets of its 10-character pieces.
std::string longLine(size_t size) {
  std::string line;
  for (size_t at = 0; line.size() < size; at += 10) {
    std::string piece = "#" + std::to_string(at);
    line += piece + std::string(10 - piece.size(), '.');
  }
  return line.substr(0, size);
}

/// Longer than the output queue of a pseudo-terminal (some 19 KB here) by
/// more than the HP-71 reads in the test's slow 20 s.
const size_t kLongLineSize = 32000;

/// The trace's PC>71 and note lines, without their time column. A line end
/// CR LF ends a trace line, so the extra CR of a line form is a line of its
/// own.
std::vector<std::string> traceLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(path));
  for (std::string line; std::getline(in, line);)
    if (line.size() > 9 && line.compare(9, 5, "71>PC") != 0) lines.push_back(line.substr(9));
  return lines;
}

/// Whether `part` is the start of `whole` and shorter.
bool cutShort(const std::string& part, const std::string& whole) {
  return part.size() < whole.size() && whole.compare(0, part.size(), part) == 0;
}

/// A built program on a line of its own, with a trace.
struct SendSession {
  /// Starts `name` (linkfix unless given) with a trace, connects, and sends
  /// LONG.TXT (holding `text`) to the new HP-71 file LONG, up to the HP-71's
  /// question for the first line.
  void startSend(const std::string& text, const std::string& name = "linkfix") {
    ASSERT_TRUE(line.ok());
    writeFile(dir + "/LONG.TXT", text);
    program.start({buildDir() + "/" + name, "--trace", dir + "/trace.log", line.slavePath}, dir);
    ASSERT_TRUE(program.expect("Okay? (Y/N)")) << program.output();
    program.send("y");
    ASSERT_TRUE(program.expect("Touch any key when ready.")) << program.output();
    program.send(" ");
    ASSERT_EQ("1\r\n", line.receiveUntil("1\r\n"));
    line.send("JOB12\r\n 12\r\n 16\r\nNOTES\r\n");
    ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
    program.send("3");
    ASSERT_TRUE(program.expect("Enter PC text file name > ")) << program.output();
    program.send("long.txt\r");
    ASSERT_EQ("8\r\n\r", line.receiveUntil("8\r\n\r"));
    line.send("FILE NAME?\r\n");
    ASSERT_TRUE(program.expect("Enter HP-71 text file name > ")) << program.output();
    program.send("long\r");
    ASSERT_EQ("LONG\r\n\r", line.receiveUntil("LONG\r\n\r"));
    line.send("+\r\n");
    const std::string size = " " + std::to_string(text.size()) + "\r\n\r";
    ASSERT_EQ(size, line.receiveUntil(size));
    line.send("NEXT LINE?\r\n");
  }

  ScratchDir scratch;  ///< removed last, after the program has ended
  std::string dir = scratch.path();
  Hp71Line line;
  PtySession program;
};

TEST(TextSendE2eTest, ALineLongerThanTheLinesQueueReachesTheHp71Whole) {
  SendSession s;
  Hp71Line& line = s.line;
  PtySession& program = s.program;
  const std::string data = longLine(kLongLineSize);
  ASSERT_NO_FATAL_FAILURE(s.startSend("FIRST\r\n" + data + "\r\nLAST\r\n"));
  EXPECT_EQ("FIRST", line.receiveAtCablePace(5));
  line.send("NEXT LINE?\r\n");
  // At the cable's pace for 20 s: the line's output queue fills at once and
  // then takes more only after each 2 KB or so that the HP-71 has read, more
  // than 8 s apart, long after the 5 s at which a send used to give up. Then
  // as fast as it comes, to keep the test short.
  std::string got = line.receiveAtCablePace(data.size(), 20, 40);
  ASSERT_TRUE(got == data) << got.size() << " of " << data.size() << " bytes arrived";
  // Sent, the line is shown.
  ASSERT_TRUE(program.expect(data.substr(data.size() - 100) + "\r\n")) << program.output().size();
  line.send("NEXT LINE?\r\n");
  EXPECT_EQ("LAST", line.receiveAtCablePace(4));
  line.send("NEXT LINE?\r\n");
  EXPECT_EQ("?\r\n\r", line.receiveUntil("?\r\n\r"));
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output().substr(0, 2000);
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  EXPECT_EQ("7\r\n", line.receiveUntil("7\r\n"));

  // The trace holds the line as it went out, once.
  std::vector<std::string> trace = traceLines(s.dir + "/trace.log");
  const std::vector<std::string> sends = {"PC>71 FIRST", "PC>71 " + data, "PC>71 LAST",
                                          "PC>71 ?\\r\\n", "PC>71 \\r"};
  auto at = std::find(trace.begin(), trace.end(), sends[0]);
  ASSERT_NE(trace.end(), at) << readFile(s.dir + "/trace.log").substr(0, 3000);
  EXPECT_TRUE(std::vector<std::string>(at, std::min(at + 5, trace.end())) == sends)
      << readFile(s.dir + "/trace.log").substr(0, 3000);
}

TEST(TextSendE2eTest, EscAStopSignalOrAPulledCableEndTheProgramWhileALongLineIsOnItsWay) {
  const struct {
    const char* name;
    int status;
    bool pullCable;
    int signal;             ///< 0: ESC
    const char* abortNote;  ///< how the trace tells the end
  } cases[] = {
      {"ESC", 0, false, 0, "note  abort sequence (ESC), exit status 0"},
      {"SIGTERM", 128 + SIGTERM, false, SIGTERM,
       "note  abort sequence (stop signal 15), exit status 143"},
      {"the cable pulled out", 1, true, 0,
       "note  abort sequence (the port has gone), exit status 1"},
  };
  const std::string data = longLine(kLongLineSize);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SendSession t;  // a program and a line of its own
    ASSERT_NO_FATAL_FAILURE(t.startSend(data + "\r\n"));
    // Two seconds of the line at the cable's pace: the program is still
    // writing it, far from its end.
    std::string got = t.line.receiveAtCablePace(480);
    ASSERT_EQ(480u, got.size());
    if (c.pullCable) {
      t.line.closeMaster();
    } else if (c.signal != 0) {
      t.program.kill(c.signal);
    } else {
      t.program.send("\x1b");
    }
    EXPECT_EQ(c.status, t.program.wait());
    EXPECT_TRUE(t.program.terminalAsFound()) << "terminal settings changed";
    EXPECT_EQ(std::string::npos, t.program.output().find(data.substr(0, 200)))
        << "the line is shown as if it had been sent";
    std::vector<std::string> trace = traceLines(t.dir + "/trace.log");
    auto sent = std::find_if(trace.begin(), trace.end(), [&](const std::string& l) {
      return l.compare(0, 16, "PC>71 " + data.substr(0, 10)) == 0;
    });
    ASSERT_NE(trace.end(), sent) << readFile(t.dir + "/trace.log").substr(0, 3000);
    const std::string traced = sent->substr(6);
    EXPECT_TRUE(cutShort(traced, data)) << "the trace holds " << traced.size() << " bytes";
    // Each note says what happened, once: the key and what the program was
    // doing, the cause of the abort, the output dropped.
    EXPECT_NE(trace.end(), std::find(sent, trace.end(), c.abortNote))
        << readFile(t.dir + "/trace.log").substr(0, 3000);
    EXPECT_EQ(c.pullCable || c.signal != 0 ? 0 : 1,
              std::count(sent, trace.end(), "note  ESC while a line was going out to the HP-71"))
        << readFile(t.dir + "/trace.log").substr(0, 3000);
    EXPECT_EQ(trace.end(), std::find_if(sent, trace.end(), [](const std::string& l) {
                return l.find("waiting for the HP-71") != std::string::npos;
              }));
    EXPECT_GE(1,
              std::count(sent, trace.end(), "note  output not yet gone out to the HP-71 dropped"));
    if (c.pullCable) {
      std::string output = t.program.output();
      EXPECT_EQ("linkfix: " + t.line.slavePath +
                    " (com1) has gone: the device has hung up. Check " +
                    "the cable and its adapter, then start the program again.\r\n",
                output.substr(output.rfind("\x1b[H\x1b[2J") + 7));
      continue;
    }
    // What had not left was dropped, and the end command came next.
    got += t.line.receiveUntil("7\r\n");
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ("7\r\n", got.substr(got.size() - 3));
    const std::string arrived = got.substr(0, got.size() - 3);
    EXPECT_TRUE(cutShort(arrived, data)) << arrived.size() << " bytes arrived";
    EXPECT_LE(arrived.size(), traced.size());
    auto dropped =
        std::find(sent, trace.end(), "note  output not yet gone out to the HP-71 dropped");
    EXPECT_NE(trace.end(), dropped);
    EXPECT_NE(trace.end(), std::find(dropped, trace.end(), "PC>71 7\\r\\n"));
  }
}

struct LfTextSendE2eTest : testing::TestWithParam<const char*> {};

TEST_P(LfTextSendE2eTest, AFileWithLfLineEndsGoesOutLineByLine) {
  SendSession s;
  const std::string text = "FIRST LINE\nsecond\n\n?\nLAST\n";
  // The size is the file's byte count.
  ASSERT_NO_FATAL_FAILURE(s.startSend(text, GetParam()));
  for (std::string expected : {"FIRST LINE", "second", "", "?", "LAST"}) {
    EXPECT_EQ(expected, s.line.receiveAtCablePace(expected.size()));
    s.line.send("NEXT LINE?\r\n");
  }
  EXPECT_EQ("?\r\n\r", s.line.receiveUntil("?\r\n\r"));
  ASSERT_TRUE(s.program.expect("FIRST LINE\r\nsecond\r\n\r\n?\r\nLAST\r\n")) << s.program.output();
  ASSERT_TRUE(s.program.expect("<ESC> = EXIT")) << s.program.output();
  s.program.send("\x1b");
  EXPECT_EQ(0, s.program.wait());
  EXPECT_EQ("7\r\n", s.line.receiveUntil("7\r\n"));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, LfTextSendE2eTest, testing::Values("linkfix", "linkcsv"));

TEST(TextSendE2eTest, EveryKindOfLineEndEndsALineAndAMixIsToldOnce) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::string note;  ///< below the summary; "" for none
  } cases[] = {
      {"CR LF with an LF line",
       "ONE\r\nTWO\nTHREE\r\nFOUR\r\n",
       {"ONE", "TWO", "THREE", "FOUR"},
       "LONG.TXT has line ends of several kinds (CR LF, LF): each one ended a line.\r\n"},
      {"LF with a stray CR",
       "ONE\nTWO\nTHREE\r",
       {"ONE", "TWO", "THREE"},
       "LONG.TXT has line ends of several kinds (LF, CR): each one ended a line.\r\n"},
      {"LF CR",
       "ONE\n\rTWO\n\r",
       {"ONE", "", "TWO", ""},
       "LONG.TXT has line ends of several kinds (LF, CR): each one ended a line.\r\n"},
      {"CR alone", "ONE\rTWO\r", {"ONE", "TWO"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SendSession s;
    // The size is still the file's byte count.
    ASSERT_NO_FATAL_FAILURE(s.startSend(c.text));
    std::string screen;
    for (const std::string& expected : c.lines) {
      EXPECT_EQ(expected, s.line.receiveAtCablePace(expected.size()));
      s.line.send("NEXT LINE?\r\n");
      screen += expected + "\r\n";
    }
    EXPECT_EQ("?\r\n\r", s.line.receiveUntil("?\r\n\r"));
    ASSERT_TRUE(s.program.expect(screen)) << s.program.output();
    const std::string summary = std::to_string(c.lines.size()) +
                                " lines sent from LONG.TXT to the HP-71.\r\n" + c.note + "\r\nMENU";
    ASSERT_TRUE(s.program.expect(summary)) << s.program.output();
    s.program.send("\x1b");
    EXPECT_EQ(0, s.program.wait());
    EXPECT_EQ("7\r\n", s.line.receiveUntil("7\r\n"));
  }
}

TEST(TextSendE2eTest, AFileThatGrowsWhileItIsSentGoesOutUpToTheSizeTold) {
  SendSession s;
  std::string told;
  for (int i = 1; i <= 3; ++i) told += "LOG LINE " + std::to_string(i) + "\n";
  ASSERT_NO_FATAL_FAILURE(s.startSend(told));
  // A log still being written: more lines come while the first goes out.
  std::string more;
  for (int i = 4; i <= 12; ++i) more += "LOG LINE " + std::to_string(i) + "\n";
  appendFile(s.dir + "/LONG.TXT", more);
  for (int i = 1; i <= 3; ++i) {
    const std::string expected = "LOG LINE " + std::to_string(i);
    EXPECT_EQ(expected, s.line.receiveAtCablePace(expected.size()));
    s.line.send("NEXT LINE?\r\n");
  }
  // Nothing beyond the size the HP-71 made room for.
  EXPECT_EQ("?\r\n\r", s.line.receiveUntil("?\r\n\r"));
  ASSERT_TRUE(s.program.expect(
      "3 lines sent from LONG.TXT to the HP-71.\r\n"
      "LONG.TXT grew while it was sent: only its first " +
      std::to_string(told.size()) + " bytes, the size told to the HP-71, went out.\r\n\r\nMENU"))
      << s.program.output();
  s.program.send("\x1b");
  EXPECT_EQ(0, s.program.wait());
  EXPECT_EQ("7\r\n", s.line.receiveUntil("7\r\n"));
  EXPECT_EQ(told + more, readFile(s.dir + "/LONG.TXT"));
}

}  // namespace
