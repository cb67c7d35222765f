// Receiving a text file from the HP-71 at full pseudo-terminal speed: the
// serial line and the screen are pseudo-terminals, the copy is printed to a
// file. The HP-71 end streams as fast as the line takes it.

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "link/link_port.h"
#include "link/program_context.h"
#include "platform/clock.h"
#include "platform/posix_console.h"
#include "platform/posix_printer.h"
#include "platform/posix_serial_port.h"
#include "textxfer/receive_text_file.h"

namespace {

void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  exit(1);
}

double peakRssMb() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

struct SteadyClock : Clock {
  double monotonicSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void sleepFor(double seconds) override { usleep(static_cast<useconds_t>(seconds * 1e6)); }
  LocalTime now() override { return LocalTime(); }
};

/// The serial port, noting how far the program ever fell behind the line.
struct WatchedPort : PosixSerialPort {
  size_t available() override {
    size_t n = PosixSerialPort::available();
    if (n > mostWaiting) mostWaiting = n;
    return n;
  }
  size_t mostWaiting = 0;
};

/// The HP-71 end of the serial line: on each "3" it streams the next file.
class StreamingHp71 {
 public:
  /// `rates`: bytes per second for each file, 0 for as fast as the line goes.
  StreamingHp71(int master, std::vector<std::string> files, std::vector<double> rates)
      : master_(master), files_(std::move(files)), rates_(std::move(rates)) {
    thread_ = std::thread([this] { run(); });
  }
  ~StreamingHp71() {
    stop_ = true;
    thread_.join();
  }

 private:
  void run() {
    std::string heard;
    size_t next = 0;
    char buffer[4096];
    while (!stop_) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        usleep(1000);
        continue;
      }
      heard.append(buffer, static_cast<size_t>(n));
      size_t at;
      while ((at = heard.find("3\r\n")) != std::string::npos && next < files_.size()) {
        heard.erase(0, at + 3);
        writeAll(files_[next], rates_[next]);
        ++next;
      }
    }
  }
  void writeAll(const std::string& bytes, double rate) {
    auto start = std::chrono::steady_clock::now();
    size_t done = 0;
    while (done < bytes.size()) {
      size_t chunk = bytes.size() - done;
      if (rate > 0) {
        double due =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done > due * rate) {
          usleep(1000);
          continue;
        }
        chunk = std::min<size_t>(chunk, 4096);
      }
      ssize_t n = write(master_, bytes.data() + done, chunk);
      if (n > 0)
        done += static_cast<size_t>(n);
      else
        usleep(100);
    }
  }

  int master_;
  std::vector<std::string> files_;
  std::vector<double> rates_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// The terminal the operator looks at: it takes everything that is shown.
class Screen {
 public:
  explicit Screen(int master) : master_(master) {
    thread_ = std::thread([this] {
      char buffer[65536];
      while (!stop_) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0)
          bytes += n;
        else
          usleep(1000);
      }
    });
  }
  ~Screen() {
    stop_ = true;
    thread_.join();
  }
  std::atomic<long long> bytes{0};

 private:
  int master_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// An HP-71 text file of about `size` bytes on the wire, ended by "?".
std::string streamOf(size_t size, size_t* fileBytes) {
  std::string out;
  for (int i = 0; out.size() < size; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%06d  PT 1204.553 NORTH 5531.208 EAST CHECKED", i);
    out += line;
    out += "\r\n";
  }
  *fileBytes = out.size();
  return out + "?\r\n";
}

}  // namespace

int main() {
  char dirName[] = "/tmp/text_bench.XXXXXX";
  check(mkdtemp(dirName) != nullptr, "mkdtemp");
  std::filesystem::current_path(dirName);

  int serialMaster, serialSlave, screenMaster, screenSlave;
  char serialName[256];
  check(openpty(&serialMaster, &serialSlave, serialName, nullptr, nullptr) == 0, "serial pty");
  check(openpty(&screenMaster, &screenSlave, nullptr, nullptr, nullptr) == 0, "screen pty");
  fcntl(serialMaster, F_SETFL, O_NONBLOCK);
  fcntl(screenMaster, F_SETFL, O_NONBLOCK);
  int keys[2];
  check(pipe(keys) == 0, "key pipe");

  // 1 MB at the line's full speed; 8 MB with the line at 4 MB/s, which the
  // program keeps up with, so that its own memory shows (peak RSS is only
  // ever the highest so far); 8 MB at full speed, where the line outruns it.
  const int runs = 3;
  const size_t sizes[runs] = {1 << 20, 8 << 20, 8 << 20};
  const std::vector<double> rates = {0, 4e6, 0};
  std::vector<std::string> streams;
  size_t fileBytes[runs];
  for (int i = 0; i < runs; ++i) streams.push_back(streamOf(sizes[i], &fileBytes[i]));
  StreamingHp71 hp71(serialMaster, std::move(streams), rates);
  double rssBefore = peakRssMb();
  Screen screen(screenMaster);

  WatchedPort port;
  PosixConsole console(keys[0], screenSlave);
  SteadyClock clock;
  LinkPort link(port, console, clock, PortDevices{serialName, serialName});
  std::string openErr;
  check(link.open(&openErr), "open " + std::string(serialName) + ": " + openErr);
  PosixPrinter printer("PRINTED.TXT");
  ProgramContext ctx(console, link, printer, clock);
  ctx.status.defaultHp71TextFile = "BENCH";

  double rss[runs], rate[runs];
  size_t behind[runs];
  for (int i = 0; i < runs; ++i) {
    std::string name = "BENCH" + std::to_string(i) + ".TXT";
    std::string typed = "\r" + name + "\rY";
    check(write(keys[1], typed.data(), typed.size()) == static_cast<ssize_t>(typed.size()), "keys");
    auto start = std::chrono::steady_clock::now();
    receiveTextFile(ctx);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    struct stat st;
    check(stat(name.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) == fileBytes[i],
          name + " has the wrong size");
    rate[i] = fileBytes[i] / seconds / 1e6;
    rss[i] = peakRssMb();
    behind[i] = port.mostWaiting;
    port.mostWaiting = 0;
  }
  struct stat printed;
  check(stat("PRINTED.TXT", &printed) == 0 &&
            static_cast<size_t>(printed.st_size) == fileBytes[0] + fileBytes[1] + fileBytes[2] + 3,
        "the printed copy has the wrong size");
  check(printer.takeNotice().empty(), "the printer failed");
  console.restore();
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dirName);

  std::printf(
      "receive 1 MB text file, pty line at full speed, pty screen, printed to a file:\n"
      "  %.1f MB/s (goal >= 1 MB/s), peak RSS %.1f MB before, %.1f MB after\n",
      rate[0], rssBefore, rss[0]);
  std::printf(
      "receive 8 MB with the line at 4 MB/s: %.1f MB/s, at most %.2f MB waiting,\n"
      "  peak RSS %.1f MB (goal: memory flat, growth < 1 MB over the 1 MB run)\n",
      rate[1], behind[1] / 1e6, rss[1]);
  std::printf(
      "receive 8 MB at full speed: %.1f MB/s (goal >= 1 MB/s); the line outran the "
      "program\n  by up to %.1f MB, held in the serial port's buffer; peak RSS %.1f MB\n",
      rate[2], behind[2] / 1e6, rss[2]);
  return rate[0] >= 1.0 && rate[2] >= 1.0 && rss[1] - rss[0] < 1.0 ? 0 : 1;
}
