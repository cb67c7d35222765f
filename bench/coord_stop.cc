// What a stop costs during a full-speed point receive: linkfix and linkcsv
// get SIGTERM or SIGKILL a second into the stream, and the file is compared
// with what the program had read from the line and with what the line had
// taken.
//
//   coord_stop BUILD_DIR
//
// The stream goes on until the program has gone, so the line holds the rest
// of it; where that rest begins in the stream is where the program stopped
// reading.
//
// Goals: SIGTERM loses no point the program had read; SIGKILL loses at most
// a quarter of a second of the stream.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "coord_stream.h"
#include "platform/system_clock.h"
#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

namespace {

struct Outcome {
  long written = 0;  ///< whole points the line had taken at the stop
  long read = 0;     ///< whole points the program read
  long named = 0;    ///< points the file names
  double rate = 0;   ///< points a second of the stream
  bool ok = false;
};

/// The whole points among the first `bytes` bytes of PointStream's stream.
long wholePoints(size_t bytes, long count) {
  long whole = 0;
  size_t at = 0;
  char line[128];
  for (long p = 1; p <= count; ++p) {
    at += static_cast<size_t>(std::snprintf(line, sizeof line,
                                            "%ld\r\n5%03ld.1234\r\n3%03ld.5000\r\n101.250\r\nIRON "
                                            "PIN\r\n",
                                            p, p % 1000, (p * 7) % 1000));
    if (at > bytes) break;
    whole = p;
  }
  return whole;
}

/// The last point the file names: the header's L in linkfix, the last
/// line's number in linkcsv.
long named(const std::string& file, bool fixed) {
  if (fixed) {
    std::string last = file.size() >= 11 ? file.substr(5, 6) : "";
    return last.find_first_not_of(' ') == std::string::npos ? 0 : std::stol(last);
  }
  size_t end = file.rfind("\r\n");
  if (end == std::string::npos || end == 0) return 0;
  size_t start = file.rfind("\r\n", end - 1);
  start = start == std::string::npos ? 0 : start + 2;
  return std::stol(file.substr(start, end - start));
}

Outcome stopReceive(const std::string& build, const std::string& program, int signal) {
  const long count = 600000;
  Outcome r;
  ScratchDir dir;
  TestPty line;
  if (!line.ok()) return r;
  line.makeRaw();
  line.masterNonBlocking();
  PtySession session;
  session.start(
      {build + "/" + program, "--com1", line.slavePath, "--printer", dir.path() + "/printed.txt"},
      dir.path());
  const int screen = session.terminalFd();
  const std::string n = std::to_string(count);
  struct Step {
    bool onLine;
    std::string text, answer;
  };
  std::vector<Step> steps = {
      {false, "Okay? (Y/N)", "y"},
      {false, "Touch any key when ready.", " "},
      {true, "1\r\n", "JOB1\r\n " + n + "\r\n16\r\nNOTES\r\n"},
      {false, "<ESC> = EXIT", "2"},
      {false, "(default = JOB1) > ", "\r"},
      {false, "destination file name > ", "PTS.DAT\r"},
      {false, "transferred points? (Y/N)", "n"},
      {false, "(default = 1) > ", "\r"},
      {false, "(default = " + n + ") > ", "\r"},
      {true, "6\r\n", "OK\r\n"},
      {true, " 1\r\n", "OK\r\n"},
      {true, " " + n + "\r\n", ""},
  };
  Watch screenWatch, lineWatch;
  PointStream stream(count);
  std::string pending;
  size_t written = 0, step = 0;
  double start = 0, deadline = monotonicSeconds() + 120;
  bool stopped = false;
  size_t writtenAtStop = 0;
  while (monotonicSeconds() < deadline) {
    bool streaming = step == steps.size();
    pollfd p[2] = {{screen, POLLIN, 0},
                   {line.master, static_cast<short>(POLLIN | (streaming ? POLLOUT : 0)), 0}};
    poll(p, 2, 20);
    drain(screen, &screenWatch, nullptr);
    drain(line.master, &lineWatch, nullptr);
    if (streaming) {
      if (!stopped && monotonicSeconds() - start >= 1.0) {
        r.rate = wholePoints(written, count) / (monotonicSeconds() - start);
        session.kill(signal);
        stopped = true;
        writtenAtStop = written;
      }
      if (stopped && session.wait(0.001) >= 0) break;
      for (;;) {
        if (pending.empty()) pending = stream.next();
        ssize_t w = pending.empty() ? 0 : write(line.master, pending.data(), pending.size());
        if (w <= 0) break;
        written += static_cast<size_t>(w);
        pending.erase(0, static_cast<size_t>(w));
      }
      continue;
    }
    const Step& s = steps[step];
    if (!(s.onLine ? lineWatch : screenWatch).saw(s.text)) continue;
    const std::string& a = s.answer;
    if (!a.empty() && write(s.onLine ? line.master : screen, a.data(), a.size()) < 0)
      perror("answer");
    if (++step == steps.size()) start = monotonicSeconds();
  }
  // What the line still holds is the rest of the stream from where the
  // program stopped reading; its first characters tell where that is.
  std::string rest;
  const double giveUp = monotonicSeconds() + 20;
  while (rest.size() < 256 && monotonicSeconds() < giveUp) {
    pollfd q = {line.slave, POLLIN, 0};
    if (poll(&q, 1, 100) <= 0) continue;
    char buf[256];
    ssize_t got = read(line.slave, buf, sizeof buf - rest.size());
    if (got > 0) rest.append(buf, static_cast<size_t>(got));
  }
  std::string all;
  for (PointStream whole(count); all.size() < written + 4096;) {
    std::string piece = whole.next();
    if (piece.empty()) break;
    all += piece;
  }
  size_t readBytes = rest.size() < 256 ? written : all.find(rest);
  if (readBytes == std::string::npos) readBytes = written;
  r.written = wholePoints(writtenAtStop, count);
  r.read = wholePoints(readBytes, count);
  r.named = named(readFile(dir.path() + "/PTS.DAT"), program == "linkfix");
  r.ok = stopped && r.rate > 0;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: coord_stop BUILD_DIR\n");
    return 2;
  }
  const std::string build = argv[1];
  bool allMet = true;
  printf("a stop a second into a full-speed receive (median of 3):\n");
  printf("%-8s %-8s %10s %12s %14s %12s\n", "program", "signal", "named", "read, lost",
         "stream, lost", "lost s");
  for (const char* program : {"linkfix", "linkcsv"}) {
    for (int signal : {SIGTERM, SIGKILL}) {
      std::vector<Outcome> runs;
      for (int i = 0; i < 3; ++i) {
        Outcome o = stopReceive(build, program, signal);
        if (o.ok) runs.push_back(o);
      }
      if (runs.empty()) {
        printf("%-8s %-8s FAILED\n", program, signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        allMet = false;
        continue;
      }
      std::sort(runs.begin(), runs.end(), [](const Outcome& a, const Outcome& b) {
        return a.written - a.named < b.written - b.named;
      });
      const Outcome& o = runs[runs.size() / 2];
      double lostSeconds = (o.written - o.named) / o.rate;
      bool met = signal == SIGTERM ? o.read - o.named <= 0 : lostSeconds <= 0.25;
      allMet = allMet && met;
      printf("%-8s %-8s %10ld %12ld %14ld %12.3f  %s\n", program,
             signal == SIGTERM ? "SIGTERM" : "SIGKILL", o.named, o.read - o.named,
             o.written - o.named, lostSeconds, met ? "met" : "MISSED");
    }
  }
  return allMet ? 0 : 1;
}
