// Receiving points from the HP-71 at full pseudo-terminal speed: the built
// program (linkfix or linkcsv) runs with its screen on a pseudo-terminal that
// takes everything at once, and this program plays both the operator and the
// HP-71, which streams the points as fast as the line takes them. Each run is
// a fresh process of the program; its CPU time and peak RSS are read from
// /proc while it shows "Do you wish to transfer more?".
//
//   coord_receive BUILD_DIR [POINTS...]   (default 10000 100000 1000000)
//   coord_receive BUILD_DIR --wine WINDOWS_BUILD_DIR [POINTS...]
//     (default 100000): each size without a listing on Linux and then with
//     the Windows program under wine, and the wine rate's ratio to Linux's
//
// The program gets the benchmark's own TERM (xterm when unset), so it draws
// its progress line; TERM=dumb measures it without.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coord_stream.h"
#include "platform/system_clock.h"
#include "process_stats.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"
#include "wine_program.h"

namespace {

struct Result {
  double pointsPerSecond = 0;
  double cpu = 0;
  double rss = 0;
  bool ok = false;
};

Result receive(const BenchProgram& where, const std::string& program, long count, bool listing) {
  Result r;
  ScratchDir dir;
  TestPty line;
  if (!line.ok()) return r;
  line.makeRaw();
  line.masterNonBlocking();
  PtySession session;
  const char* term = std::getenv("TERM");
  session.setTerm(term != nullptr && *term != '\0' ? term : "xterm");
  session.start(where.argv(program, line.slavePath, {"--printer", dir.path() + "/printed.txt"}),
                dir.path());
  const int screen = session.terminalFd();
  const pid_t pid = session.pid();
  const int lineMaster = line.master;

  auto key = [&](const std::string& k) {
    if (write(screen, k.data(), k.size()) != static_cast<ssize_t>(k.size())) perror("key");
  };
  auto toLine = [&](const std::string& s) {
    if (write(lineMaster, s.data(), s.size()) != static_cast<ssize_t>(s.size())) perror("line");
  };
  const std::string last = " " + std::to_string(count) + "\r\n";
  // What the screen or the line must show next, and the answer to it.
  struct Step {
    bool onLine;
    std::string text;
    std::string answer;
  };
  std::vector<Step> steps = {
      {false, "Okay? (Y/N)", "y"},
      {false, "Touch any key when ready.", " "},
      {true, "1\r\n", "JOB1\r\n " + std::to_string(count) + "\r\n16\r\nNOTES\r\n"},
      {false, "<ESC> = EXIT", "2"},
      {false, "(default = JOB1) > ", "\r"},
      {false, "destination file name > ", "PTS.DAT\r"},
      {false, "transferred points? (Y/N)", listing ? "y" : "n"},
      {false, "(default = 1) > ", "\r"},
      {false, "(default = " + std::to_string(count) + ") > ", "\r"},
      {true, "6\r\n", "OK\r\n"},
      {true, " 1\r\n", "OK\r\n"},
      {true, last, ""},  // the stream starts
      {false, "Do you wish to transfer more? (Y/N)", "n"},
      {false, "<ESC> = EXIT", "\x1b"},
      {true, "7\r\n", ""},
  };
  Watch screenWatch, lineWatch;
  PointStream stream(count);
  std::string pending;
  bool streaming = false;
  double start = 0, cpuStart = 0;
  long long shown = 0;
  size_t step = 0;
  double deadline = monotonicSeconds() + 600;
  while (step < steps.size() && monotonicSeconds() < deadline) {
    pollfd p[2] = {{screen, POLLIN, 0},
                   {lineMaster, static_cast<short>(POLLIN | (streaming ? POLLOUT : 0)), 0}};
    poll(p, 2, 100);
    drain(screen, &screenWatch, &shown);
    drain(lineMaster, &lineWatch, nullptr);
    if (streaming) {
      for (;;) {
        if (pending.empty()) pending = stream.next();
        if (pending.empty()) {
          streaming = false;
          break;
        }
        ssize_t n = write(lineMaster, pending.data(), pending.size());
        if (n <= 0) break;
        pending.erase(0, static_cast<size_t>(n));
      }
    }
    const Step& s = steps[step];
    if (!(s.onLine ? lineWatch.saw(s.text) : screenWatch.saw(where.screenText(s.text)))) continue;
    if (s.text == last) {
      start = monotonicSeconds();
      cpuStart = cpuSeconds(pid);
      streaming = true;
    }
    if (s.text == "Do you wish to transfer more? (Y/N)") {
      double seconds = monotonicSeconds() - start;
      r.cpu = cpuSeconds(pid) - cpuStart;
      r.rss = peakRssMb(pid);
      r.pointsPerSecond = count / seconds;
    }
    if (!s.answer.empty() && s.onLine) toLine(s.answer);
    if (!s.answer.empty() && !s.onLine) {
      where.waitForKeys(session);
      key(s.answer);
    }
    ++step;
  }
  if (step < steps.size()) {
    fprintf(stderr, "%s: stopped waiting for \"%s\"; the screen ended with \"%s\"\n",
            program.c_str(), steps[step].text.c_str(), screenWatch.tail.c_str());
  }
  int status = session.wait(2);
  r.ok = step == steps.size() && status == 0 &&
         std::filesystem::file_size(dir.path() + "/PTS.DAT") > static_cast<uintmax_t>(count) * 20;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: coord_receive BUILD_DIR [POINTS...]\n");
    return 2;
  }
  BenchProgram where;
  where.linuxBuild = argv[1];
  int next = takeWineOption(argc, argv, 2, &where);
  std::vector<long> sizes;
  for (int i = next; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (where.underWine()) {
    if (sizes.empty()) sizes = {100000};
    printf("receive points, pty line at full speed, pty screen, no listing: wine beside Linux\n");
    printf("%-8s %9s %14s %14s %8s\n", "program", "points", "linux pts/s", "wine pts/s", "ratio");
    BenchProgram onLinux;
    onLinux.linuxBuild = where.linuxBuild;
    bool ok = true;
    for (const char* program : {"linkfix", "linkcsv"}) {
      for (long size : sizes) {
        Result linux = receive(onLinux, program, size, false);
        Result wine = receive(where, program, size, false);
        if (!linux.ok || !wine.ok) {
          printf("%-8s %9ld   FAILED (%s)\n", program, size, linux.ok ? "wine" : "linux");
          ok = false;
          continue;
        }
        printf("%-8s %9ld %14.0f %14.0f %8.3f\n", program, size, linux.pointsPerSecond,
               wine.pointsPerSecond, wine.pointsPerSecond / linux.pointsPerSecond);
        fflush(stdout);
      }
    }
    return ok ? 0 : 1;
  }
  if (sizes.empty()) sizes = {10000, 100000, 1000000};

  printf("receive points, pty line at full speed, pty screen (5 lines a point):\n");
  printf("%-8s %-7s %9s %12s %8s %9s\n", "program", "listing", "points", "points/s", "CPU s",
         "peak MB");
  bool allMet = true;
  for (const char* program : {"linkfix", "linkcsv"}) {
    for (bool listing : {false, true}) {
      double rssSmallest = 0, rssLargest = 0;
      for (size_t i = 0; i < sizes.size(); ++i) {
        Result r = receive(where, program, sizes[i], listing);
        if (!r.ok) {
          printf("%-8s %-7s %9ld   FAILED\n", program, listing ? "yes" : "no", sizes[i]);
          allMet = false;
          continue;
        }
        const char* goal = "";
        if (sizes[i] == 100000) {
          bool met = r.pointsPerSecond >= 100000;
          allMet = allMet && met;
          goal = met ? "  goal >= 100000 points/s: met" : "  goal >= 100000 points/s: MISSED";
        }
        printf("%-8s %-7s %9ld %12.0f %8.2f %9.1f%s\n", program, listing ? "yes" : "no", sizes[i],
               r.pointsPerSecond, r.cpu, r.rss, goal);
        if (i == 0) rssSmallest = r.rss;
        if (i + 1 == sizes.size()) rssLargest = r.rss;
      }
      if (sizes.size() > 1) {
        bool met = rssLargest - rssSmallest <= 4;
        allMet = allMet && met;
        printf("%-8s %-7s peak RSS growth %+.1f MB, goal within 4 MB: %s\n", program,
               listing ? "yes" : "no", rssLargest - rssSmallest, met ? "met" : "MISSED");
      }
    }
  }
  return allMet ? 0 : 1;
}
