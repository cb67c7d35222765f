// Receiving a text file from the HP-71 at full pseudo-terminal speed: the
// serial line and the screen are pseudo-terminals, the copy is printed to a
// file. The HP-71 end streams as fast as the line takes it.
//
// Each size is received by a fresh process (this program run again with
// --one MB), so that its peak RSS is its own; the HP-71 end and the terminal
// are child processes of it that make the stream line by line, so the test
// data is never held in the measured process.

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "link/link_port.h"
#include "platform/posix/posix_console.h"
#include "platform/posix/posix_printer.h"
#include "platform/machine_serial_port.h"
#include "platform/system_clock.h"
#include "program/program_context.h"
#include "testing/scratch_dir.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"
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

/// Line `i` of the HP-71 file, CR LF included.
std::string fileLine(long i) {
  char line[64];
  std::snprintf(line, sizeof line, "%06ld  PT 1204.553 NORTH 5531.208 EAST CHECKED\r\n", i);
  return line;
}

/// The number of lines of a file of about `size` bytes, and its bytes.
long linesFor(size_t size, size_t* bytes) {
  *bytes = 0;
  long n = 0;
  while (*bytes < size) *bytes += fileLine(n++).size();
  return n;
}

/// Writes all of `s` to the non-blocking `fd`, waiting while it is full.
void writeAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else {
      pollfd p = {fd, POLLOUT, 0};
      poll(&p, 1, 100);
    }
  }
}

/// The HP-71 end, in a child process: on "3" it streams `lines` lines and
/// "?", then waits to be ended.
pid_t startHp71(int master, long lines) {
  pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid > 0) return pid;
  std::string heard;
  char buf[256];
  while (heard.find("3\r\n") == std::string::npos) {
    pollfd p = {master, POLLIN, 0};
    poll(&p, 1, 100);
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) heard.append(buf, static_cast<size_t>(n));
  }
  std::string block;
  for (long i = 0; i < lines; ++i) {
    block += fileLine(i);
    if (block.size() >= 16384) {
      writeAll(master, block);
      block.clear();
    }
  }
  writeAll(master, block + "?\r\n");
  for (;;) pause();
}

/// The terminal, in a child process: takes everything that is shown.
pid_t startScreen(int master) {
  pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid > 0) return pid;
  char buf[65536];
  for (;;) {
    pollfd p = {master, POLLIN, 0};
    poll(&p, 1, 100);
    ssize_t n = read(master, buf, sizeof buf);
    (void)n;
  }
}

/// One receive of about `mb` MB; prints "MB/s peak-RSS-MB".
int receiveOnce(double mb) {
  ScratchDir dir;  // the working folder until the receive has ended
  TestPty serial, screenPty;
  check(serial.ok(), "serial pty");
  check(screenPty.ok(), "screen pty");
  serial.masterNonBlocking();
  screenPty.masterNonBlocking();
  const int serialMaster = serial.master, screenMaster = screenPty.master;
  const int screenSlave = screenPty.slave;
  const std::string serialName = serial.slavePath;
  TestPipe keys;
  check(keys.ok(), "key pipe");

  size_t fileBytes;
  long lines = linesFor(static_cast<size_t>(mb * (1 << 20)), &fileBytes);
  pid_t hp71 = startHp71(serialMaster, lines);
  pid_t screen = startScreen(screenMaster);

  double rate = 0, seconds = 0;
  {
    MachineSerialPort port("text_receive");
    PosixConsole console(keys.readEnd, screenSlave);
    SystemClock clock;
    LinkPort link(port, console, clock, PortDevices{serialName, serialName});
    std::string openErr;
    check(link.open(&openErr), "open " + serialName + ": " + openErr);
    PosixPrinter printer("PRINTED.TXT");
    ProgramContext ctx(console, link, printer, clock);
    ctx.status.defaultHp71TextFile = "BENCH";
    const std::string typed = "\rBENCH.TXT\rY";
    check(keys.send(typed), "keys");
    double start = monotonicSeconds();
    receiveTextFile(ctx);
    seconds = monotonicSeconds() - start;
    check(printer.takeNotice().empty(), "the printer failed");
    console.restore();
    rate = fileBytes / seconds / (1 << 20);
  }
  struct stat st;
  check(stat("BENCH.TXT", &st) == 0 && static_cast<size_t>(st.st_size) == fileBytes,
        "BENCH.TXT has the wrong size");
  check(stat("PRINTED.TXT", &st) == 0 && static_cast<size_t>(st.st_size) == fileBytes + 1,
        "the printed copy has the wrong size");
  kill(hp71, SIGKILL);
  kill(screen, SIGKILL);
  waitpid(hp71, nullptr, 0);
  waitpid(screen, nullptr, 0);
  std::printf("%.2f %.2f\n", rate, peakRssMb());
  return 0;
}

/// Runs this program with --one `mb`; false when it fails.
bool runFresh(const char* self, double mb, double* rate, double* rss) {
  std::string command = std::string(self) + " --one " + std::to_string(mb);
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return false;
  int got = std::fscanf(p, "%lf %lf", rate, rss);
  return pclose(p) == 0 && got == 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--one") return receiveOnce(std::atof(argv[2]));
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  check(n > 0, "readlink /proc/self/exe");
  self[n] = '\0';
  double rate1, rss1, rate32, rss32;
  check(runFresh(self, 1, &rate1, &rss1), "the 1 MB receive");
  check(runFresh(self, 32, &rate32, &rss32), "the 32 MB receive");
  bool rateMet = rate1 >= 5 && rate32 >= 5;
  bool flat = rss32 - rss1 <= 4;
  std::printf(
      "receive a text file, pty line at full speed, pty screen, printed to a file,\n"
      "each size in a fresh process:\n"
      "  1 MB:  %7.1f MB/s, peak RSS %6.1f MB\n"
      "  32 MB: %7.1f MB/s, peak RSS %6.1f MB\n"
      "  rate goal >= 5 MB/s: %s; peak RSS goal 32 MB within 4 MB of 1 MB (%+.1f MB): %s\n",
      rate1, rss1, rate32, rss32, rateMet ? "met" : "MISSED", rss32 - rss1,
      flat ? "met" : "MISSED");
  return rateMet && flat ? 0 : 1;
}
