// A full-speed point receive in linkfix and linkcsv beside the same receive in
// a minimal client of the ZEB dialogue (the reference, built from
// ../shared/perf-ref/ref.cc when it is there): the exact count of user-space
// instructions a point (valgrind's callgrind, which machine load does not
// change) and the points a second (median of several runs).
//
//   coord_vs_ref BUILD_DIR REF_PROGRAM [--counts]
//
// --counts: the instruction counts only. The counts are kept in
// BUILD_DIR/callgrind.WHO.out for callgrind_annotate.
// Goals: at most twice the reference's instructions a point, and at least
// 0.9 of its points a second at 1,000,000 points.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coord_stream.h"
#include "platform/system_clock.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

namespace {

/// What the screen or the line must show next, and the answer to it.
struct Step {
  bool onLine;
  std::string text;
  std::string answer;
  bool startsStream = false;
  bool endsStream = false;
};

struct Run {
  double seconds = 0;
  long long instructions = 0;  ///< callgrind's total; 0 without callgrind
  bool ok = false;
};

/// The dialogue of one receive of 1..count by `who` ("ref" or a program).
std::vector<Step> dialogue(const std::string& who, long count) {
  const std::string n = std::to_string(count);
  const std::string hello = "JOB1\r\n " + n + "\r\n16\r\nNOTES\r\n";
  if (who == "ref")
    return {
        {true, "1\r\n", hello},
        {true, "6\r\n", "OK\r\n"},
        {true, "1\r\n", "OK\r\n"},
        {true, n + "\r\n", "", true},
        {false, "RESULT phase=cr", "", false, true},
        {true, "7\r\n", ""},
    };
  return {
      {false, "Okay? (Y/N)", "y"},
      {false, "Touch any key when ready.", " "},
      {true, "1\r\n", hello},
      {false, "<ESC> = EXIT", "2"},
      {false, "(default = JOB1) > ", "\r"},
      {false, "destination file name > ", "PTS.DAT\r"},
      {false, "transferred points? (Y/N)", "n"},
      {false, "(default = 1) > ", "\r"},
      {false, "(default = " + n + ") > ", "\r"},
      {true, "6\r\n", "OK\r\n"},
      {true, " 1\r\n", "OK\r\n"},
      {true, " " + n + "\r\n", "", true},
      {false, "Do you wish to transfer more? (Y/N)", "n", false, true},
      {false, "<ESC> = EXIT", "\x1b"},
      {true, "7\r\n", ""},
  };
}

/// Runs `who` (under callgrind when `counted`) through a receive of 1..count.
Run receive(const std::string& build, const std::string& ref, const std::string& who, long count,
            bool counted) {
  Run r;
  ScratchDir dir;
  TestPty line;
  if (!line.ok()) return r;
  line.makeRaw();
  line.masterNonBlocking();
  // Kept for callgrind_annotate.
  const std::string counts = build + "/callgrind." + who + ".out";
  std::vector<std::string> argv;
  if (counted)
    argv = {"/usr/bin/valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=" + counts};
  if (who == "ref") {
    argv.push_back(ref);
    argv.push_back(line.slavePath);
    argv.push_back("cr:1:" + std::to_string(count) + ":PTS.DAT");
  } else {
    for (const std::string& a : {build + "/" + who, std::string("--com1"), line.slavePath,
                                 std::string("--printer"), dir.path() + "/printed.txt"})
      argv.push_back(a);
  }
  PtySession session;
  session.start(argv, dir.path());
  const int screen = session.terminalFd();
  std::vector<Step> steps = dialogue(who, count);
  Watch screenWatch, lineWatch;
  PointStream stream(count);
  std::string pending;
  bool streaming = false;
  double start = 0;
  size_t step = 0;
  double deadline = monotonicSeconds() + 1800;
  while (step < steps.size() && monotonicSeconds() < deadline) {
    pollfd p[2] = {{screen, POLLIN, 0},
                   {line.master, static_cast<short>(POLLIN | (streaming ? POLLOUT : 0)), 0}};
    poll(p, 2, 100);
    drain(screen, &screenWatch, nullptr);
    drain(line.master, &lineWatch, nullptr);
    while (streaming) {
      if (pending.empty()) pending = stream.next();
      if (pending.empty()) {
        streaming = false;
        break;
      }
      ssize_t n = write(line.master, pending.data(), pending.size());
      if (n <= 0) break;
      pending.erase(0, static_cast<size_t>(n));
    }
    const Step& s = steps[step];
    if (!(s.onLine ? lineWatch : screenWatch).saw(s.text)) continue;
    if (s.startsStream) {
      start = monotonicSeconds();
      streaming = true;
    }
    if (s.endsStream) r.seconds = monotonicSeconds() - start;
    const std::string& a = s.answer;
    if (!a.empty() && write(s.onLine ? line.master : screen, a.data(), a.size()) < 0)
      perror("answer");
    ++step;
  }
  if (step < steps.size())
    fprintf(stderr, "%s: stopped waiting for \"%s\"; the screen ended with \"%s\"\n", who.c_str(),
            steps[step].text.c_str(), screenWatch.tail.c_str());
  int status = session.wait(counted ? 120 : 10);
  std::error_code ec;
  r.ok =
      step == steps.size() && status == 0 &&
      std::filesystem::file_size(dir.path() + "/PTS.DAT", ec) > static_cast<uintmax_t>(count) * 20;
  if (counted) {
    std::ifstream in(counts);
    for (std::string l; std::getline(in, l);)
      if (l.rfind("summary: ", 0) == 0 || l.rfind("totals: ", 0) == 0)
        r.instructions = std::atoll(l.c_str() + l.find(' ') + 1);
    r.ok = r.ok && r.instructions > 0;
  }
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: coord_vs_ref BUILD_DIR REF_PROGRAM\n");
    return 2;
  }
  const std::string build = argv[1], ref = argv[2];
  const long counted = 100000, timed = 1000000;
  const int runs = argc > 3 && std::string(argv[3]) == "--counts" ? 0 : 5;
  const char* who[] = {"ref", "linkfix", "linkcsv"};
  bool allMet = true;

  printf("instructions a point, callgrind, full-speed receive of %ld points:\n", counted);
  double refPerPoint = 0;
  for (const char* w : who) {
    Run r = receive(build, ref, w, counted, true);
    if (!r.ok) {
      printf("  %-8s FAILED\n", w);
      allMet = false;
      continue;
    }
    double perPoint = static_cast<double>(r.instructions) / counted;
    if (std::string(w) == "ref") {
      refPerPoint = perPoint;
      printf("  %-8s %8.0f\n", w, perPoint);
      continue;
    }
    bool met = refPerPoint > 0 && perPoint <= 2 * refPerPoint;
    allMet = allMet && met;
    printf("  %-8s %8.0f  %.2f x the reference, goal at most 2: %s\n", w, perPoint,
           refPerPoint > 0 ? perPoint / refPerPoint : 0.0, met ? "met" : "MISSED");
  }

  if (runs == 0) return allMet ? 0 : 1;
  printf("points a second, full-speed receive of %ld points, median of %d:\n", timed, runs);
  double refRate = 0;
  for (const char* w : who) {
    std::vector<double> rates;
    for (int i = 0; i < runs; ++i) {
      Run r = receive(build, ref, w, timed, false);
      if (r.ok && r.seconds > 0) rates.push_back(timed / r.seconds);
    }
    if (rates.size() < static_cast<size_t>(runs)) {
      printf("  %-8s FAILED\n", w);
      allMet = false;
      continue;
    }
    double rate = median(rates);
    if (std::string(w) == "ref") {
      refRate = rate;
      printf("  %-8s %9.0f\n", w, rate);
      continue;
    }
    bool met = refRate > 0 && rate >= 0.9 * refRate;
    allMet = allMet && met;
    printf("  %-8s %9.0f  %.2f of the reference, goal at least 0.9: %s\n", w, rate,
           refRate > 0 ? rate / refRate : 0.0, met ? "met" : "MISSED");
  }
  return allMet ? 0 : 1;
}
