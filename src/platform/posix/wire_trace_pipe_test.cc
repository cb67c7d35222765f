#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/wire_trace.h"
#include "testing/fake_clock.h"
#include "testing/scratch_dir.h"

// The trace on named pipes, whose reader may be slow or away.

namespace {

/// The trace lines of `text` without their time column.
std::vector<std::string> untimed(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at + 9, end - at - 9));
  return lines;
}
/// A named pipe in a scratch folder, with a reader end that the test reads
/// only when it says so.
struct WireTracePipeTest : testing::Test {
  void SetUp() override {
    path = dir.path() + "/trace.fifo";
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
  }
  void TearDown() override {
    if (reader >= 0) close(reader);
  }
  void openReader() { reader = open(path.c_str(), O_RDONLY | O_NONBLOCK); }
  /// Reads what the pipe holds, letting the trace write its backlog as the
  /// pipe empties.
  std::string readAll(WireTrace& trace) {
    std::string out;
    for (;;) {
      char buf[65536];
      ssize_t n = read(reader, buf, sizeof buf);
      if (n > 0) {
        out.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (!trace.hasBacklog()) return out;
      trace.flushIfQuiet();
    }
  }

  ScratchDir dir;
  std::string path;
  int reader = -1;
  FakeClock clock;
};

TEST_F(WireTracePipeTest, APipeWithoutAReaderIsOpenedAtOnceAndKeepsTheTraceForItsReader) {
  WireTrace trace(clock);
  std::string err;
  ASSERT_TRUE(trace.open(path, &err)) << err;  // used to wait for a reader for ever
  trace.note("before the reader");
  openReader();
  ASSERT_GE(reader, 0);
  trace.note("after");
  std::vector<std::string> lines = untimed(readAll(trace));
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(0u, lines[0].find("note  trace begins "));
  EXPECT_EQ("note  before the reader", lines[1]);
  EXPECT_EQ("note  after", lines[2]);
}

TEST_F(WireTracePipeTest, AReaderThatNeverReadsCostsLinesNeverAWait) {
  openReader();
  ASSERT_GE(reader, 0);
  WireTrace trace(clock);
  std::string err;
  ASSERT_TRUE(trace.open(path, &err)) << err;
  // Far more than the pipe and the backlog hold; every call returns at once.
  const int kLines = 60000;
  for (int i = 1; i <= kLines; ++i) {
    clock.monotonic += 0.0001;
    trace.record(TraceKind::FromHp71, "POINT " + std::to_string(i) + "\r\n");
  }
  EXPECT_TRUE(trace.hasBacklog());
  EXPECT_EQ("", trace.error());
  // The reader comes back; later lines follow the note of the gap.
  std::string text = readAll(trace);
  trace.record(TraceKind::ToHp71, "7\r\n");
  text += readAll(trace);
  std::vector<std::string> lines = untimed(text);
  ASSERT_GT(lines.size(), 3u);
  // Whole lines in order up to the gap, then the note, then the line after it.
  size_t gap = lines.size() - 2;
  for (size_t i = 1; i < gap; ++i)
    ASSERT_EQ("71>PC POINT " + std::to_string(i) + "\\r\\n", lines[i]);
  size_t kept = gap - 1;
  EXPECT_LT(kept, static_cast<size_t>(kLines));
  EXPECT_GT(kept * 32, WireTrace::kBacklogBytes) << "the backlog held less than it may";
  EXPECT_EQ(0u, lines[gap].find("note  " + std::to_string(kLines - kept) +
                                " trace lines dropped here: the trace file took nothing for "))
      << lines[gap];
  EXPECT_EQ("PC>71 7\\r\\n", lines[gap + 1]);
  // Written whole since, but the lines dropped are still told at the end.
  EXPECT_FALSE(trace.hasBacklog());
  EXPECT_FALSE(trace.finish(0));
  EXPECT_EQ(std::to_string(kLines - kept) +
                " lines could not be written, as nothing took them from " + path,
            trace.unwritten());
}

TEST_F(WireTracePipeTest, AtTheEndWhatNobodyTookIsTold) {
  openReader();
  ASSERT_GE(reader, 0);
  WireTrace trace(clock);
  std::string err;
  ASSERT_TRUE(trace.open(path, &err)) << err;
  const std::string line(1000, 'x');
  for (int i = 0; i < 100; ++i) trace.record(TraceKind::FromHp71, line + "\r\n");
  EXPECT_FALSE(trace.finish(0.05));
  std::string told = trace.unwritten();
  EXPECT_NE(std::string::npos,
            told.find(" lines could not be written, as nothing took them from " + path))
      << told;
  EXPECT_EQ("", trace.error());
}

TEST_F(WireTracePipeTest, ANoteLargerThanTheBacklogReachesASlowReaderWhole) {
  openReader();
  ASSERT_GE(reader, 0);
  std::string note;
  for (int i = 0; note.size() < WireTrace::kBacklogBytes * 3 / 2; ++i)
    note += std::to_string(i) + " ";
  auto trace = std::make_unique<WireTrace>(clock);
  std::string err;
  ASSERT_TRUE(trace->open(path, &err)) << err;
  // The pipe takes a part of the note at once; the reader takes the rest a
  // piece at a time while the end of the trace waits for it.
  std::string got;
  std::thread slowReader([&] {
    for (;;) {
      pollfd p = {reader, POLLIN, 0};
      poll(&p, 1, -1);
      char buf[4096];
      ssize_t n = read(reader, buf, sizeof buf);
      if (n > 0) {
        got.append(buf, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        return;  // the trace has closed its end
      }
    }
  });
  trace->note(note);
  EXPECT_TRUE(trace->finish(60)) << trace->unwritten();
  trace.reset();
  slowReader.join();
  std::vector<std::string> lines = untimed(got);
  ASSERT_EQ(2u, lines.size());
  EXPECT_TRUE(lines[1] == "note  " + note) << lines[1].size() << " bytes of " << note.size() + 6;
}

}  // namespace
