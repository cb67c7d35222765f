// linkjob convert on 1,000,000 points and linkjob plot on 100,000: the time
// beside plain copies of the input and the output file (the speed of
// reading and writing them) and beside the same copies with the output's
// copy put on the disk, as linkjob puts its output there before it renames
// it into place (the goal: within about 2 times that), and the
// peak memory at 100,000 and at 1,000,000 points, which for the text
// layouts should not grow with the points.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "files_bench_util.h"

namespace {

/// Runs argv; the seconds it took and its peak memory in MB.
void runTimed(const std::vector<std::string>& argv, double* seconds, double* peakMb) {
  std::fflush(stdout);
  double start = monotonicSeconds();
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Standard output and error go nowhere: the figures are the point.
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  *seconds = secondsSince(start);
  *peakMb = usage.ru_maxrss / 1024.0;
  // Status 1: something was told (the fixed layout holds points up to
  // 999999, so the last point of 1,000,000 is left out and told).
  check(WIFEXITED(status) && WEXITSTATUS(status) <= 1, "a run failed: " + argv[1]);
}

/// The machine is shared: each figure is the best of this many runs.
const int kRuns = 3;

/// runTimed kRuns times: the fastest time, the highest peak.
void runBest(const std::vector<std::string>& argv, double* seconds, double* peakMb) {
  *seconds = 1e9;
  *peakMb = 0;
  for (int i = 0; i < kRuns; ++i) {
    double s, mb;
    runTimed(argv, &s, &mb);
    *seconds = std::min(*seconds, s);
    *peakMb = std::max(*peakMb, mb);
  }
}

/// linkcsv's lines for points 1..count.
void writeJob(const std::string& path, int count) {
  FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr, "cannot create " + path);
  for (int n = 1; n <= count; ++n)
    std::fprintf(f, "%d,%.4f,%.4f,%.3f,IRON PIN %d\r\n", n, 5000 + (n % 1000) * 0.731,
                 3000 + (n / 1000) * 0.587, 100 + (n % 97) * 0.013, n % 50);
  std::fclose(f);
}

/// The seconds a plain copy of `from` takes (the speed of reading and
/// writing that many bytes); with `synced`, the copy is also put on the
/// disk before the time stops, as linkjob puts its output there.
double copySeconds(const ScratchDir& dir, const std::string& from, bool synced = false) {
  double best = 1e9;
  std::string copy = dir.path() + "/COPY";
  for (int i = 0; i < kRuns; ++i) {
    double seconds, mb;
    double start = monotonicSeconds();
    runTimed({"/bin/cp", from, copy}, &seconds, &mb);
    if (synced) {
      int fd = open(copy.c_str(), O_RDONLY);
      check(fd >= 0 && fsync(fd) == 0 && close(fd) == 0, "cannot sync " + copy);
      seconds = secondsSince(start);
    }
    std::remove(copy.c_str());
    best = std::min(best, seconds);
  }
  return best;
}

/// "1.23 s; cp of input and output 0.07 s (17.6 x), with the output synced
/// 0.20 s (6.2 x)".
std::string against(double seconds, double plain, double synced) {
  char text[160];
  std::snprintf(text, sizeof text,
                "%.2f s; cp of input and output %.2f s (%.1f x), with the output synced %.2f s "
                "(%.1f x)",
                seconds, plain, seconds / plain, synced, seconds / synced);
  return text;
}

}  // namespace

int main() {
  // LINKJOB=PROGRAM measures another build of linkjob (an older one, say).
  const std::string linkjob = getenv("LINKJOB") ? getenv("LINKJOB") : LINKJOB;
  static ScratchDir dir;  // static: removed even when check() exits
  std::string small = dir.path() + "/SMALL.CSV", large = dir.path() + "/LARGE.CSV";
  writeJob(small, 100000);
  writeJob(large, 1000000);
  double copyIn = copySeconds(dir, large);
  std::printf("cp of the 1,000,000-point csv file: %.2f s\n", copyIn);
  const char* formats[][2] = {
      {"csv", "OUT.TXT"}, {"dxf", "OUT.DXF"}, {"landxml", "OUT.XML"}, {"fixed", "OUT.CRD"}};
  for (const auto& format : formats) {
    double seconds[2], mb[2];
    int i = 0;
    std::string out = dir.path() + "/" + format[1];
    for (const std::string& in : {small, large}) {
      runBest({linkjob, "convert", "--force", "--to", format[0], in, out}, &seconds[i], &mb[i]);
      ++i;
    }
    // Reading the input and writing the output: a copy of each.
    double copyOut = copySeconds(dir, out), syncedOut = copySeconds(dir, out, true);
    std::printf(
        "convert to %-7s 1,000,000 points: %s; peak memory %.1f MB at 100,000 points, %.1f MB "
        "at 1,000,000 (goal: flat)\n",
        format[0], against(seconds[1], copyIn + copyOut, copyIn + syncedOut).c_str(), mb[0], mb[1]);
  }
  double seconds, mb;
  std::string crd = dir.path() + "/OUT.CRD", back = dir.path() + "/BACK.CSV";
  runBest({linkjob, "convert", "--force", crd, back}, &seconds, &mb);
  double copyCrd = copySeconds(dir, crd);
  double copies = copyCrd + copySeconds(dir, back), synced = copyCrd + copySeconds(dir, back, true);
  std::printf("convert the 1,000,000-point fixed-record file to csv: %s; peak %.1f MB\n",
              against(seconds, copies, synced).c_str(), mb);
  runBest({linkjob, "plot", "--force", small, dir.path() + "/PLOT.SVG"}, &seconds, &mb);
  std::printf("plot 100,000 points: %.2f s (goal: about 1 s), peak %.1f MB\n", seconds, mb);
  return 0;
}
