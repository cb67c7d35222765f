// zebsim: the HP-71 running ZEB, at the end of a pseudo-terminal.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/hp71_simulator.h"
#include "sim/pty_line.h"
#include "sim/quiet_detector.h"
#include "sim/store_folder.h"
#include "sim/zebsim_options.h"

namespace {

int stopPipe[2] = {-1, -1};

void onStopSignal(int) {
  char c = 0;
  ssize_t ignored = write(stopPipe[1], &c, 1);
  (void)ignored;
}

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool installStopSignals(std::string* error) {
  if (pipe(stopPipe) != 0) {
    *error = std::string("pipe: ") + strerror(errno);
    return false;
  }
  fcntl(stopPipe[1], F_SETFL, O_NONBLOCK);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  return true;
}

/// Makes `link` a symbolic link to `target`; an old symbolic link there is
/// replaced, anything else is left alone.
bool makeLink(const std::string& link, const std::string& target, std::string* error) {
  struct stat st;
  if (lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      *error = link + " exists and is no symbolic link";
      return false;
    }
    unlink(link.c_str());
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    *error = link + ": " + strerror(errno);
    return false;
  }
  return true;
}

void removeLink(const std::string& link, const std::string& target) {
  char buffer[4096];
  ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  if (n > 0 && std::string(buffer, n) == target) unlink(link.c_str());
}

/// Replies on their way to the PC, at full speed or paced like the cable.
struct ReplyPacer {
  explicit ReplyPacer(int baud) : charsPerSecond(baud / 10.0) {}

  /// How many of the waiting bytes may go at `now`.
  size_t allowed(double now, size_t waiting) const {
    if (charsPerSecond <= 0) return waiting;
    if (now < nextAt) return 0;
    size_t due = 1 + static_cast<size_t>((now - nextAt) * charsPerSecond);
    return std::min(waiting, std::min<size_t>(due, 16));
  }
  void sent(double now, size_t n) {
    if (charsPerSecond <= 0) return;
    nextAt = std::max(nextAt, now - 0.02) + n / charsPerSecond;
  }
  /// Seconds until the next byte may go.
  double wait(double now) const { return charsPerSecond <= 0 ? 0 : std::max(0.0, nextAt - now); }

  double charsPerSecond;
  double nextAt = 0;
};

int serve(const ZebsimOptions& options, Hp71Store& store, StoreFolder& folder) {
  SimOptions simOptions = options.sim;
  if (!options.storeDir.empty() && !options.readOnly) {
    simOptions.textFileWritten = [&store, &folder](const std::string& name) {
      std::string error;
      if (!folder.saveTextFile(store, name, &error)) fprintf(stderr, "zebsim: %s\n", error.c_str());
    };
    simOptions.coordFileWritten = [&store, &folder](const std::string& name) {
      std::string error;
      if (!folder.saveCoordFile(store, name, &error))
        fprintf(stderr, "zebsim: %s\n", error.c_str());
    };
  }

  std::string error;
  PtyLine pty;
  if (!pty.open(&error) || !installStopSignals(&error)) {
    fprintf(stderr, "zebsim: %s\n", error.c_str());
    return 1;
  }
  int log = -1;
  if (!options.logPath.empty()) {
    log = open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log < 0) {
      fprintf(stderr, "zebsim: %s: %s\n", options.logPath.c_str(), strerror(errno));
      return 1;
    }
  }
  // The link comes last: once it is there, zebsim is ready.
  if (!options.linkPath.empty() && !makeLink(options.linkPath, pty.slavePath(), &error)) {
    fprintf(stderr, "zebsim: %s\n", error.c_str());
    if (log >= 0) close(log);
    return 1;
  }
  printf("%s\n", pty.slavePath().c_str());
  fflush(stdout);

  Hp71Simulator hp71(store, simOptions);
  QuietDetector quiet(options.quietMs / 1000.0, options.emptyLineMs / 1000.0);
  ReplyPacer pacer(options.baud);
  std::string out;
  int status = 0;
  for (;;) {
    double now = steadySeconds();
    if (hp71.hasOutput()) out += hp71.takeOutput();
    if (!out.empty()) {
      size_t n = pacer.allowed(now, out.size());
      ssize_t written = n > 0 ? write(pty.masterFd(), out.data(), n) : 0;
      if (written > 0) {
        out.erase(0, written);
        pacer.sent(now, written);
        if (out.empty()) quiet.replySent(now);
      }
    }

    double wait = quiet.timeLeft(now, hp71.dataLineOpen(), hp71.expectsDataLine());
    pollfd fds[2] = {{pty.masterFd(), POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    if (!out.empty()) {
      double paced = pacer.wait(now);
      if (paced > 0)
        wait = wait < 0 ? paced : std::min(wait, paced);
      else
        fds[0].events |= POLLOUT;
    }
    int timeoutMs = wait < 0 ? -1 : static_cast<int>(wait * 1000) + 1;
    int ready = poll(fds, 2, timeoutMs);
    if (ready < 0 && errno != EINTR) {
      fprintf(stderr, "zebsim: poll: %s\n", strerror(errno));
      status = 1;
      break;
    }
    if (ready > 0 && fds[1].revents) break;
    now = steadySeconds();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[4096];
      ssize_t n = read(pty.masterFd(), buffer, sizeof buffer);
      if (n > 0) {
        std::string bytes(buffer, n);
        if (log >= 0 && write(log, buffer, n) != n)
          fprintf(stderr, "zebsim: %s: %s\n", options.logPath.c_str(), strerror(errno));
        quiet.byteReceived(now);
        hp71.receive(bytes);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        usleep(10000);  // no reader on the far side for a moment
      }
    }
    switch (quiet.due(now, hp71.dataLineOpen(), hp71.expectsDataLine())) {
      case QuietDetector::kQuiet:
        hp71.lineQuiet();
        break;
      case QuietDetector::kEmptyLine:
        hp71.receive("");
        hp71.lineQuiet();
        break;
      case QuietDetector::kNothing:
        break;
    }
  }
  if (log >= 0) close(log);
  if (!options.linkPath.empty()) removeLink(options.linkPath, pty.slavePath());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ZebsimOptions options;
  std::string error;
  if (!parseZebsimOptions(args, &options, &error)) {
    fprintf(stderr, "zebsim: %s (see zebsim --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    fputs(kZebsimUsage, stdout);
    return 0;
  }
  Hp71Store store;
  StoreFolder folder;
  if (!options.storeDir.empty() && !folder.load(options.storeDir, &store, &error)) {
    fprintf(stderr, "zebsim: %s\n", error.c_str());
    return 1;
  }
  return serve(options, store, folder);
}
