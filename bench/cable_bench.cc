// Each of the six transfers of both programs through zebsim --baud 2400, the
// cable modelled exactly: the time a transfer takes beside the least time
// the cable allows it, and how late the program's answers follow the
// HP-71's lines beyond the pacing pause. Between the program and zebsim sits
// a relay that passes every byte on at once and counts it.
//
//   cable_bench [BUILD_DIR] [--wine WINDOWS_BUILD_DIR] [--ref REF_PROGRAM]
//     (--wine: the Windows programs of that build, under wine;
//      --ref: also the minimal reference client's coordinate send through
//      the same relay and zebsim, which is as near the bound as this
//      harness lets any client come)

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system_clock.h"
#include "platform/write_all.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"
#include "wine_program.h"

namespace {

const double kCharsPerSecond = 240;  // 2400 bit/s, 10 bits a character
const double kPace = 0.1;            // the PC's pause before an answer
const double kQuiet = 0.03;          // zebsim's default end of a data line
const double kEmptyLine = 0.5;       // zebsim's default empty data line
const int kPoints = 30;
const int kFigurePoints = 10;

/// What passed the relay during one transfer.
struct Traffic {
  size_t toHp71 = 0;
  size_t toPc = 0;
  int pacedAnswers = 0;      ///< PC lines that followed a reply with no key typed between
  std::vector<double> late;  ///< each paced answer's time beyond the pause, seconds
  double first = 0;          ///< the first byte of the transfer
  double end = 0;            ///< when the cable carried its last byte
};

/// The program's port: a pseudo-terminal whose other end is joined to
/// zebsim's device by a thread that copies bytes both ways as they come.
class Relay {
 public:
  bool start(const std::string& zebsimDevice) {
    // The slave is held open so the program may close and reopen its port.
    if (!pty_.ok()) return false;
    pty_.makeRaw();
    master_ = pty_.master;
    hp71_ = openRawTerminal(zebsimDevice);
    if (hp71_ < 0) return false;
    thread_ = std::thread([this] { run(); });
    return true;
  }
  ~Relay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (hp71_ >= 0) close(hp71_);
  }
  /// The device the program opens as its port.
  const std::string& device() const { return pty_.slavePath; }

  /// The operator types a key (before it reaches the program).
  void keyTyped() {
    std::lock_guard<std::mutex> lock(mutex_);
    keySinceReply_ = true;
  }
  /// Waits until no byte has passed for `seconds`: a program may show its
  /// menu before the relay has passed its last line on.
  void settle(double seconds) {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (monotonicSeconds() - lastByte_ >= seconds) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  /// Bytes passed to the PC since the last take().
  size_t bytesToPc() {
    std::lock_guard<std::mutex> lock(mutex_);
    return traffic_.toPc;
  }
  /// The traffic since the last call.
  Traffic take() {
    std::lock_guard<std::mutex> lock(mutex_);
    Traffic t = traffic_;
    traffic_ = Traffic();
    return t;
  }

 private:
  void run() {
    while (!stop_) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {hp71_, POLLIN, 0}};
      if (poll(fds, 2, 50) <= 0) continue;
      if (fds[0].revents & POLLIN) pass(master_, hp71_, true);
      if (fds[1].revents & POLLIN) pass(hp71_, master_, false);
    }
  }
  void pass(int from, int to, bool fromPc) {
    char buffer[4096];
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n <= 0) return;
    double t = monotonicSeconds();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lastByte_ = t;
      if (traffic_.toHp71 + traffic_.toPc == 0) traffic_.first = t;
      if (fromPc) {
        if (replied_ && !keySinceReply_) {
          ++traffic_.pacedAnswers;
          traffic_.late.push_back(t - lastFromHp71_ - kPace);
        }
        replied_ = false;
        traffic_.toHp71 += n;
        traffic_.end = std::max(traffic_.end, t) + n / kCharsPerSecond;
      } else {
        replied_ = true;
        keySinceReply_ = false;
        lastFromHp71_ = t;
        traffic_.toPc += n;
        traffic_.end = std::max(traffic_.end, t);
      }
    }
    writeAll(to, buffer, static_cast<size_t>(n), nullptr);
  }

  TestPty pty_;
  int master_ = -1;
  int hp71_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  Traffic traffic_;
  bool replied_ = false;
  bool keySinceReply_ = false;
  double lastByte_ = 0;
  double lastFromHp71_ = 0;
};

/// zebsim at 2400 bit/s on the store in `dir`/store, and the relay joined
/// to its device; false when either does not start.
bool startCable(const std::string& build, const std::string& dir, BackgroundProcess* sim,
                Relay* relay) {
  sim->start({build + "/zebsim", "--store", dir + "/store", "--read-only", "--baud", "2400",
              "--link", dir + "/com1"},
             dir + "/zebsim.out");
  if (!waitForPath(dir + "/com1")) return false;
  char target[4096];
  ssize_t n = readlink((dir + "/com1").c_str(), target, sizeof target);
  return n > 0 && relay->start(std::string(target, n));
}

/// The median and the largest of `v` (0 when empty).
void medianAndMax(std::vector<double> v, double* median, double* largest) {
  std::sort(v.begin(), v.end());
  *median = v.empty() ? 0 : v[v.size() / 2];
  *largest = v.empty() ? 0 : v.back();
}

/// The HP-71's files: a job of kPoints points with a figure, a text file.
std::vector<std::string> makeStore(const std::string& dir) {
  std::ofstream(dir + "/status") << "coord JOB\ntext NOTES\n";
  std::ofstream coord(dir + "/JOB.coord");
  coord << "16\n";
  for (int i = 1; i <= kPoints; ++i)
    coord << i << "," << 5000 + i * 1.25 << "," << 3000 + i * 0.5 << ",101.25,POINT " << i << "\n";
  std::ofstream fig(dir + "/JOB.fig");
  for (int i = 1; i <= kFigurePoints; ++i)
    fig << i << "," << 5020 + i << "," << 3010 + i << ",101.5\n";
  std::vector<std::string> lines;
  std::ofstream text(dir + "/NOTES.txt", std::ios::binary);
  for (int i = 1; i <= 40; ++i) {
    std::string line = i % 10 == 0 ? "" : "FIELD NOTE " + std::to_string(i) + ": ALL IN ORDER";
    lines.push_back(line);
    text << line << "\r\n";
  }
  return lines;
}

struct Step {
  std::string prompt, answer;
};

struct Transfer {
  const char* name;
  std::string key;
  std::vector<Step> dialogue;
  bool textSend;
};

struct Program {
  const char* name;
  const char* destinationPrompt;
  const char* sourcePrompt;
};

std::vector<Transfer> transfers(const Program& p) {
  const std::string first = "Enter first point to transfer", last = "Enter last point to transfer";
  const std::string more = "Do you wish to transfer more? (Y/N)";
  const std::string listing = "Do you wish to print a listing of the transferred points? (Y/N)";
  return {
      {"coordinates from the HP-71",
       "2",
       {{"Enter HP-71 source coordinate file", "\r"},
        {p.destinationPrompt, "pts.dat\r"},
        {listing, "n"},
        {first, "\r"},
        {last, "\r"},
        {more, "n"}},
       false},
      {"coordinates to the HP-71",
       "1",
       {{"Enter HP-71 destination coordinate file", "\r"},
        {p.sourcePrompt, "pts.dat\r"},
        {first, "\r"},
        {last, "\r"},
        {more, "n"}},
       false},
      {"figure from the HP-71",
       "6",
       {{"Enter HP-71 source coordinate file", "\r"},
        {p.destinationPrompt, "fig.dat\r"},
        {listing, "n"}},
       false},
      {"figure to the HP-71",
       "5",
       {{"Enter HP-71 destination coordinate file", "\r"}, {p.sourcePrompt, "fig.dat\r"}},
       false},
      {"text from the HP-71",
       "4",
       {{"Enter HP-71 text file", "\r"},
        {"Enter destination file name > ", "back.txt\r"},
        {"Do you wish to print this file? (Y/N)", "n"}},
       false},
      {"text to the HP-71",
       "3",
       {{"Enter PC text file name > ", "back.txt\r"},
        {"Enter HP-71 text file name > ", "UPLOAD\r"}},
       true},
  };
}

/// Runs the six transfers of one program; false when one goes wrong.
bool benchProgram(const Program& p, const BenchProgram& where, bool* allMet) {
  const std::string& build = where.linuxBuild;
  ScratchDir scratch;  // removed with everything in it when the run ends
  std::string dir = scratch.path();
  std::string store = dir + "/store";
  mkdir(store.c_str(), 0755);
  std::vector<std::string> textLines = makeStore(store);
  BackgroundProcess sim;
  Relay relay;
  if (!startCable(build, dir, &sim, &relay)) return false;

  PtySession program;
  program.start(where.argv(p.name, relay.device(), {"--printer", dir + "/printed"}), dir);
  auto type = [&](const std::string& keys) {
    where.waitForKeys(program);
    relay.keyTyped();
    program.send(keys);
  };
  if (!where.expect(program, "Okay? (Y/N)")) return false;
  type("y");
  if (!where.expect(program, "Touch any key when ready.")) return false;
  type(" ");
  if (!where.expect(program, "<ESC> = EXIT")) return false;
  relay.settle(0.3);
  relay.take();

  std::vector<double> allLate;
  for (const Transfer& t : transfers(p)) {
    type(t.key);
    for (const Step& step : t.dialogue) {
      if (!where.expect(program, step.prompt, 120)) {
        fprintf(stderr, "%s, %s: no \"%s\"\n%s\n", p.name, t.name, step.prompt.c_str(),
                program.output().c_str());
        return false;
      }
      type(step.answer);
    }
    if (!where.expect(program, "<ESC> = EXIT", 120)) return false;
    relay.settle(0.3);
    Traffic traffic = relay.take();
    double quiet = 0;
    if (t.textSend)
      for (const std::string& line : textLines) quiet += line.empty() ? kEmptyLine : kQuiet;
    double bound =
        (traffic.toHp71 + traffic.toPc) / kCharsPerSecond + traffic.pacedAnswers * kPace + quiet;
    double measured = traffic.end - traffic.first;
    double ratio = measured / bound;
    bool met = ratio <= 1.01;
    *allMet = *allMet && met;
    double lateMedian, lateMax;
    medianAndMax(traffic.late, &lateMedian, &lateMax);
    allLate.insert(allLate.end(), traffic.late.begin(), traffic.late.end());
    printf(
        "%-5s %-8s %-27s %7.2f s  bound %7.2f s (%5zu+%5zu bytes, %3d paced)  ratio %.4f  "
        "goal <= 1.01  %-6s  late %.2f ms (max %.2f)\n",
        where.where(), p.name, t.name, measured, bound, traffic.toHp71, traffic.toPc,
        traffic.pacedAnswers, ratio, met ? "met" : "MISSED", lateMedian * 1000, lateMax * 1000);
    fflush(stdout);
  }
  double lateMedian, lateMax;
  medianAndMax(allLate, &lateMedian, &lateMax);
  printf("%-5s %-8s answers after the pause, all transfers: median %.2f ms, max %.2f ms (%zu)\n",
         where.where(), p.name, lateMedian * 1000, lateMax * 1000, allLate.size());
  type("\x1b");
  program.wait();
  sim.stop();
  return true;
}

/// The reference client's coordinate send of the job's points ("cs" phase)
/// through the relay; false when it does not finish.
bool benchReference(const std::string& build, const std::string& ref) {
  ScratchDir scratch;
  std::string dir = scratch.path();
  std::string store = dir + "/store";
  mkdir(store.c_str(), 0755);
  makeStore(store);
  // The fields as linkfix sends them: number, north, east, elevation and
  // the description without its blanks.
  std::ofstream points(dir + "/points.txt");
  for (int i = 1; i <= kPoints; ++i) {
    char line[128];
    snprintf(line, sizeof line, "%d,%.8f,%.8f,%.5f,POINT %d\n", i, 5000 + i * 1.25, 3000 + i * 0.5,
             101.25, i);
    points << line;
  }
  points.close();
  BackgroundProcess sim;
  Relay relay;
  if (!startCable(build, dir, &sim, &relay)) return false;
  // The client signs on ("1" and four lines back) and, with REF_SETTLE,
  // waits half a second before its send: the sign-on's traffic is set
  // aside then, and its "5" is no paced answer.
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    setenv("REF_SETTLE", "1", 1);
    freopen((dir + "/ref.out").c_str(), "w", stdout);
    freopen((dir + "/ref.err").c_str(), "w", stderr);
    execl(ref.c_str(), ref.c_str(), relay.device().c_str(), ("cs:" + dir + "/points.txt").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  while (relay.bytesToPc() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  relay.settle(0.2);
  relay.take();
  relay.keyTyped();
  int status = 0;
  waitpid(pid, &status, 0);
  relay.settle(0.3);
  Traffic traffic = relay.take();
  sim.stop();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  double bound = (traffic.toHp71 + traffic.toPc) / kCharsPerSecond + traffic.pacedAnswers * kPace;
  double measured = traffic.end - traffic.first;
  double lateMedian, lateMax;
  medianAndMax(traffic.late, &lateMedian, &lateMax);
  printf(
      "ref   perf-ref %-27s %7.2f s  bound %7.2f s (%5zu+%5zu bytes, %3d paced)  ratio %.4f  "
      "(the harness's floor)  late %.2f ms (max %.2f)\n",
      "coordinates to the HP-71", measured, bound, traffic.toHp71, traffic.toPc,
      traffic.pacedAnswers, measured / bound, lateMedian * 1000, lateMax * 1000);
  fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  BenchProgram where;
  int next = 1;
  if (argc > 1 && std::string(argv[1]) != "--wine") where.linuxBuild = argv[next++];
  if (where.linuxBuild.empty()) where.linuxBuild = buildDir();
  next = takeWineOption(argc, argv, next, &where);
  std::string ref;
  if (next + 1 < argc && std::string(argv[next]) == "--ref") ref = argv[next + 1];
  const Program programs[] = {
      {"linkfix", "Enter Velmira destination file name > ", "Enter Velmira source file name > "},
      {"linkcsv", "Enter PC destination file name > ", "Enter PC source file name > "},
  };
  bool allMet = true;
  for (const Program& p : programs) {
    if (!benchProgram(p, where, &allMet)) {
      fprintf(stderr, "cable_bench: %s did not finish its transfers\n", p.name);
      return 1;
    }
  }
  if (!ref.empty() && !benchReference(where.linuxBuild, ref)) {
    fprintf(stderr, "cable_bench: the reference client did not finish its send\n");
    return 1;
  }
  return allMet ? 0 : 1;
}
