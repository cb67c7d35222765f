// What --verify costs. First the time of each check beside the least time
// the cable allows it at 2400 bit/s: a checked receive and a checked send of
// linkfix through zebsim --baud 2400. Then memory: linkfix and linkcsv
// receiving 1,000 to 100,000 points at full speed, with and without
// --verify, each in a fresh process, peak RSS read once the check is over;
// what the check adds must not grow with the points.
//
//   verify_bench BUILD_DIR [CABLE_POINTS [POINTS...]]   (default 100; 1000 10000 100000)

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system_clock.h"
#include "process_stats.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

const double kCharsPerSecond = 240;  // 2400 bit/s, 10 bits a character
const double kPace = 0.1;

double now() {
  SystemClock clock;
  return clock.monotonicSeconds();
}

/// The lines zebsim streams for point i, CR LF each.
std::vector<std::string> pointLines(int i) {
  char north[32], east[32];
  snprintf(north, sizeof north, "%.4f", 5000 + i * 0.0125);
  snprintf(east, sizeof east, "%.4f", 3000 + i * 0.0005);
  return {std::to_string(i), north, east, "101.250", "POINT " + std::to_string(i)};
}

/// A store folder with JOB of `points` points, description width 16;
/// returns the bytes of one reading of them (the stream and its "?").
size_t makeStore(const std::string& dir, int points) {
  std::ofstream(dir + "/status") << "coord JOB\n";
  std::ofstream coord(dir + "/JOB.coord");
  coord << "16\n";
  size_t bytes = 3;
  for (int i = 1; i <= points; ++i) {
    std::vector<std::string> lines = pointLines(i);
    coord << lines[0] << "," << lines[1] << "," << lines[2] << "," << lines[3] << "," << lines[4]
          << "\n";
    for (const std::string& line : lines) bytes += line.size() + 2;
  }
  return bytes;
}

struct Run {
  bool ok = false;
  double checkSeconds = 0;
  double rssMb = 0;
};

/// One job of `program` in a fresh process against zebsim (`baud` 0 = full
/// speed): receives JOB whole into JOB.DAT (or, `send`, receives it without
/// a check and then sends it back), and times the check.
Run runJob(const std::string& build, const std::string& program, const std::string& store,
           int points, int baud, bool verify, bool send) {
  Run run;
  ScratchDir scratch;
  std::string dir = scratch.path();
  BackgroundProcess sim;
  std::vector<std::string> simArgs = {build + "/zebsim", "--store", store,
                                      "--read-only",     "--link",  dir + "/com1"};
  if (baud > 0) simArgs.insert(simArgs.end(), {"--baud", std::to_string(baud)});
  // The HP-71 gives back what it was sent in its own form, so that the read-back
  // of a send is as long as a reading of the store.
  if (send) simArgs.push_back("--numbers");
  sim.start(simArgs, dir + "/zebsim.out");
  if (!waitForPath(dir + "/com1")) return run;
  PtySession session;
  std::vector<std::string> args = {build + "/" + program, "--com1", dir + "/com1", "--printer",
                                   dir + "/printed.txt"};
  if (verify) args.push_back("--verify");
  session.start(args, dir);
  if (!signOn(session).empty()) return run;
  const double wait = 4 * 3600;
  const std::string prompt = program == "linkfix" ? "Enter Velmira destination file name > "
                                                  : "Enter PC destination file name > ";
  const std::string last =
      "Enter last point to transfer (default = " + std::to_string(points) + ") > ";
  auto range = [&] {
    session.send("\r");
    session.expect(last, wait);
    session.send("\r");
  };
  session.send("2");
  session.expect("(default = JOB) > ");
  session.send("\r");
  session.expect(prompt);
  session.send("job.dat\r");
  session.expect("(Y/N)");
  session.send("n");
  session.expect("Enter first point to transfer (default = 1) > ");
  range();
  std::string checking = send ? "Reading the points back from the HP-71 to check them."
                              : "Reading the points a second time to check them.";
  if (!send && verify && !session.expect(checking, wait)) return run;
  double start = now();
  if (!session.expect("Do you wish to transfer more? (Y/N)", wait)) return run;
  run.checkSeconds = now() - start;
  run.rssMb = peakRssMb(session.pid());
  session.send("n");
  if (send) {
    session.expect("<ESC> = EXIT", wait);
    session.send("1");
    session.expect("(default = JOB) > ");
    session.send("\r");
    session.expect(program == "linkfix" ? "Enter Velmira source file name > "
                                        : "Enter PC source file name > ");
    session.send("job.dat\r");
    session.expect("Enter first point to transfer (default = 1) > ");
    range();
    if (!session.expect(checking, wait)) return run;
    start = now();
    if (!session.expect("Do you wish to transfer more? (Y/N)", wait)) return run;
    run.checkSeconds = now() - start;
    session.send("n");
  }
  session.expect("<ESC> = EXIT", wait);
  session.send("\x1b");
  session.wait(10);
  sim.stop();
  run.ok = true;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::string build = argc > 1 ? argv[1] : buildDir();
  int cablePoints = argc > 2 ? atoi(argv[2]) : 100;
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) sizes.push_back(atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 10000, 100000};

  ScratchDir stores;
  // The cable bound of a check: its command and two range lines each way
  // after a pause, their prompts, and one reading of the points.
  std::string store = stores.path() + "/cable";
  mkdir(store.c_str(), 0755);
  size_t reading = makeStore(store, cablePoints);
  std::string lastText = " " + std::to_string(cablePoints);
  size_t exchange = 3 + 4 + lastText.size() + 2 + 14 + 13;
  double bound = (reading + exchange) / kCharsPerSecond + 2 * kPace;
  printf("check of %d points through zebsim --baud 2400 (linkfix), cable bound %.1f s:\n",
         cablePoints, bound);
  for (bool send : {false, true}) {
    Run r = runJob(build, "linkfix", store, cablePoints, 2400, true, send);
    if (!r.ok) {
      printf("  %s: did not finish\n", send ? "send" : "receive");
      continue;
    }
    double ratio = r.checkSeconds / bound;
    printf("  %-8s check %7.1f s = %.2f x its bound   goal <= 1.10 x: %s\n",
           send ? "send" : "receive", r.checkSeconds, ratio, ratio <= 1.10 ? "met" : "NOT met");
  }

  printf(
      "\nreceive at full speed, peak RSS of the program (MB), without and with --verify,\n"
      "and what the check adds:\n");
  for (const char* program : {"linkfix", "linkcsv"}) {
    // What the check adds at the fewest and at the most points.
    double fewest = -1, most = -1;
    int fewestPoints = 0, mostPoints = 0;
    for (int points : sizes) {
      std::string dir = stores.path() + "/p" + std::to_string(points);
      mkdir(dir.c_str(), 0755);
      makeStore(dir, points);
      Run plain = runJob(build, program, dir, points, 0, false, false);
      Run checked = runJob(build, program, dir, points, 0, true, false);
      if (!plain.ok || !checked.ok) {
        printf("  %s %7d points: did not finish\n", program, points);
        continue;
      }
      double added = checked.rssMb - plain.rssMb;
      if (fewest < 0) {
        fewest = added;
        fewestPoints = points;
      }
      most = added;
      mostPoints = points;
      printf("  %s %7d points: %6.1f  %6.1f  check adds %5.1f  (check %.1f s)\n", program, points,
             plain.rssMb, checked.rssMb, added, checked.checkSeconds);
    }
    if (mostPoints > fewestPoints) {
      // Flat: what the check adds does not grow with the points (the
      // first reading's digests grew by 16 bytes a point, 1.4 MB from
      // 10,000 to 100,000).
      double growth = most - fewest;
      printf("  %s: the check adds %.1f MB more at %d points than at %d   goal < 0.5 MB: %s\n",
             program, growth, mostPoints, fewestPoints, growth < 0.5 ? "met" : "NOT met");
    }
  }
  return 0;
}
