/*
 * Checks the format of trace lines and what WireTrace leaves in a real file. Most tests share a
 * fixture that opens a trace in a scratch folder under a fake clock, so the expected times are
 * exact. They record pieces of dialogue, move the clock by hand and compare the file's text. The
 * backlog and the dropping of lines are not exercised here; a failing write is, through /dev/full.
 */
#include "platform/wire_trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/scratch_dir.h"

namespace {

TEST(WireTraceTest, LinesShowTheTimeTheWayAndTheBytesReadably) {
  struct Case {
    int64_t ms;
    TraceKind kind;
    // A std::string and not a char pointer, so that a case can hold a NUL; the one that does gives
    // its length, 6, explicitly.
    std::string bytes;
    const char* line;
  } cases[] = {
      {0, TraceKind::ToHp71, "1\r\n", "       0 PC>71 1\\r\\n\n"},
      {1234, TraceKind::FromHp71, " 250\r\n", "    1234 71>PC  250\\r\\n\n"},
      {99, TraceKind::FromHp71, "A\tB\\C", "      99 71>PC A\\tB\\\\C\n"},
      {5, TraceKind::ToHp71, std::string("\x1b\0\x7f\x80\xe9\xff", 6),
       "       5 PC>71 \\x1b\\x00\\x7f\\x80\\xe9\\xff\n"},
      {7, TraceKind::FromHp71, "\r", "       7 71>PC \\r\n"},
      {123456789, TraceKind::Note, "opened /dev/ttyUSB0\nagain",
       "123456789 note  opened /dev/ttyUSB0\\nagain\n"},
      {3, TraceKind::Note, "~ !\"#", "       3 note  ~ !\"#\n"},
  };
  // The escaped bytes are shown on failure to tell which case it was.
  for (const Case& c : cases)
    EXPECT_EQ(c.line, traceLine(c.ms, c.kind, c.bytes)) << escapeTraceBytes(c.bytes);
}

struct WireTraceFileTest : testing::Test {
  void SetUp() override {
    // The date and time that the opening note shows; the trace's milliseconds come from the
    // monotonic clock instead.
    clock.local = LocalTime{2026, 12, 22, 9, 5, 7};
    std::string err;
    ASSERT_TRUE(trace.open(dir.path() + "/trace.log", &err)) << err;
  }
  // The only way time passes in these tests: later(0.010) puts the next record 10 ms further on.
  void later(double seconds) { clock.monotonic += seconds; }
  std::string text() const { return dir.read("trace.log"); }

  ScratchDir dir;
  FakeClock clock;
  // Declared last and so destroyed first, while the clock it refers to still exists.
  WireTrace trace{clock};
};

TEST_F(WireTraceFileTest, OneLinePerLineOfTheDialogueStampedWithItsFirstByte) {
  later(0.010);
  trace.record(TraceKind::ToHp71, "1\r\n");
  later(0.100);
  trace.record(TraceKind::FromHp71, "JOB");  // a line in pieces, CR and LF apart
  later(0.020);
  trace.record(TraceKind::FromHp71, "12\r");
  EXPECT_TRUE(trace.hasPartialLine());
  later(0.005);
  // The LF completes the line begun at 110 ms, which keeps that stamp. The lines after it began
  // with this call at 135 ms, and so did NOTES, although its end comes only at 165 ms.
  trace.record(TraceKind::FromHp71, "\n 250\r\n20\r\nNO");  // lines together, one partial
  later(0.030);
  trace.record(TraceKind::FromHp71, "TES\r\n");
  EXPECT_FALSE(trace.hasPartialLine());
  EXPECT_EQ(
      "       0 note  trace begins 2026-12-22 09:05:07\n"
      "      10 PC>71 1\\r\\n\n"
      "     110 71>PC JOB12\\r\\n\n"
      "     135 71>PC  250\\r\\n\n"
      "     135 71>PC 20\\r\\n\n"
      "     135 71>PC NOTES\\r\\n\n",
      text());
}

TEST_F(WireTraceFileTest, APartialLineIsWrittenWhenTheWayChangesANoteComesOrAfterQuiet) {
  trace.record(TraceKind::ToHp71, "LINE\r\n\r");  // a text line and its extra CR
  later(0.2);
  // The change of direction writes the waiting CR on a line of its own, stamped 0, when it was
  // recorded.
  trace.record(TraceKind::FromHp71, "?");
  later(0.2);
  trace.flushIfQuiet();  // not quiet long enough yet
  EXPECT_TRUE(trace.hasPartialLine());
  // The clock now stands at 900 ms and the "?" has waited 700 ms, more than kQuietSeconds. It is
  // still stamped 200, when it came.
  later(WireTrace::kQuietSeconds);
  trace.flushIfQuiet();
  EXPECT_FALSE(trace.hasPartialLine());
  trace.record(TraceKind::FromHp71, "x");
  // The note pushes out the waiting "x" and follows it in the file.
  trace.note("abort");
  trace.record(TraceKind::ToHp71, "7\r\n");
  trace.record(TraceKind::ToHp71, "tail");
  trace.flush();
  trace.flush();  // nothing more
  EXPECT_EQ(
      "       0 note  trace begins 2026-12-22 09:05:07\n"
      "       0 PC>71 LINE\\r\\n\n"
      "       0 PC>71 \\r\n"
      "     200 71>PC ?\n"
      "     900 71>PC x\n"
      "     900 note  abort\n"
      "     900 PC>71 7\\r\\n\n"
      "     900 PC>71 tail\n",
      text());
}

TEST_F(WireTraceFileTest, TheFileIsAppendedToAndWrittenAsItGoes) {
  trace.record(TraceKind::ToHp71, "1\r\n");
  // Read while the trace is still open, so the text cannot owe its presence to the closing. The
  // two lines are the opening note and the recorded one.
  std::string first = text();
  EXPECT_EQ(2, std::count(first.begin(), first.end(), '\n')) << "not written at once";
  {
    // A second trace on the same path, while the first is still open, adds its own opening note
    // behind the existing text.
    WireTrace second(clock);
    std::string err;
    ASSERT_TRUE(second.open(dir.path() + "/trace.log", &err)) << err;
    second.record(TraceKind::FromHp71, "partial");
  }  // the end writes the partial line
  std::string all = text();
  // Found at position 0: the file begins with the first trace's lines, so the second open did not
  // empty it.
  EXPECT_EQ(0u, all.find("       0 note  trace begins 2026-12-22 09:05:07\n"
                         "       0 PC>71 1\\r\\n\n"
                         "       0 note  trace begins 2026-12-22 09:05:07\n"
                         "       0 71>PC partial\n"))
      << all;
}

TEST(WireTraceErrorTest, AFileThatCannotBeOpenedOrWrittenIsReported) {
  FakeClock clock;
  ScratchDir dir;
  WireTrace trace(clock);
  std::string err;
  // The folder does not exist, and open() creates only the file.
  EXPECT_FALSE(trace.open(dir.path() + "/no-such-folder/trace.log", &err));
  EXPECT_EQ("cannot open the trace file " + dir.path() +
                "/no-such-folder/trace.log: No such file or directory",
            err);
  EXPECT_FALSE(trace.isOpen());
  trace.record(TraceKind::ToHp71, "1\r\n");  // no trace, no harm
  trace.note("n");

  struct stat st;
  // Only some systems have this device, on which opening works and writes fail with ENOSPC.
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
  WireTrace full(clock);
  // open() succeeds although its opening note already fails to be written; the failure shows in
  // error() alone.
  ASSERT_TRUE(full.open("/dev/full", &err));
  EXPECT_EQ("/dev/full: No space left on device", full.error());
  // A later note is ignored and leaves the first error as it was.
  full.note("more");
  EXPECT_EQ("/dev/full: No space left on device", full.error());
}

TEST(WireTraceErrorTest, TheAbortNoteGivesTheReasonAndTheStatus) {
  FakeClock clock;
  ScratchDir dir;
  WireTrace trace(clock);
  std::string err;
  ASSERT_TRUE(trace.open(dir.path() + "/t.log", &err));
  noteAbort(&trace, 0, "ESC");
  noteAbort(&trace, 143, "stop signal 15");
  noteAbort(nullptr, 0, "ESC");  // no trace
  std::string text = dir.read("t.log");
  // The search starts at the tag, so the time column does not matter. The LF at its end makes sure
  // that nothing follows the status.
  EXPECT_NE(std::string::npos, text.find("note  abort sequence (ESC), exit status 0\n")) << text;
  EXPECT_NE(std::string::npos,
            text.find("note  abort sequence (stop signal 15), exit status 143\n"))
      << text;
}

/// The trace lines of `text` without their time column.
std::vector<std::string> untimed(const std::string& text) {
  std::vector<std::string> lines;
  // Skips 9 characters, the 8 columns of the time and a space, which holds for times below
  // 100000000 ms. Text after the last LF is left out.
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at + 9, end - at - 9));
  return lines;
}

TEST_F(WireTraceFileTest, ALineWithoutAnEndIsWrittenInPiecesNeverBetweenCrAndLf) {
  const size_t piece = WireTrace::kLongestPiece;
  std::string bytes(piece - 1, 'A');
  bytes += '\r';  // the piece would end with this CR: it goes to the next one
  // In all 65535 A, a CR and 65536 B. The first piece stops before the CR, the second takes the CR
  // and 65535 B, and one B stays pending.
  bytes += std::string(piece, 'B');
  trace.record(TraceKind::FromHp71, bytes);
  later(0.1);
  // The LF after the pending B has no CR before it, so it does not end the line; the CR LF after C
  // does.
  trace.record(TraceKind::FromHp71, "\nC\r\n");
  std::vector<std::string> lines = untimed(text());
  // The opening note is lines[0], followed by the two pieces and the completed rest.
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("71>PC " + std::string(piece - 1, 'A'), lines[1]);
  EXPECT_EQ("71>PC \\r" + std::string(piece - 1, 'B'), lines[2]);
  EXPECT_EQ("71>PC B\\nC\\r\\n", lines[3]);
}

}  // namespace
