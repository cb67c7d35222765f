// zebsim: the HP-71 running ZEB, at the end of a pseudo-terminal.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fail.h"
#include "platform/stop_signals.h"
#include "sim/append_log.h"
#include "sim/device_link.h"
#include "sim/hp71_on_cable.h"
#include "sim/hp71_simulator.h"
#include "sim/pty_line.h"
#include "sim/quiet_detector.h"
#include "sim/store_folder.h"
#include "sim/zebsim_options.h"

namespace {

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void report(const std::string& reason) { fprintf(stderr, "zebsim: %s\n", reason.c_str()); }

/// The simulator's options, with the files the PC sends written back into
/// the folder unless it is read-only.
SimOptions savingOptions(const ZebsimOptions& options, Hp71Store& store, StoreFolder& folder) {
  SimOptions sim = options.sim;
  if (options.storeDir.empty() || options.readOnly) return sim;
  sim.textFileWritten = [&store, &folder](const std::string& name) {
    std::string err;
    if (!folder.saveTextFile(store, name, &err)) report(err);
  };
  sim.coordFileWritten = [&store, &folder](const std::string& name) {
    std::string err;
    if (!folder.saveCoordFile(store, name, &err)) report(err);
  };
  return sim;
}

/// Moves bytes between the pseudo-terminal and the HP-71 until a stop
/// signal comes.
class Server {
 public:
  Server(int device, Hp71OnCable& cable, AppendLog* log)
      : device_(device), cable_(cable), log_(log) {}

  /// Returns true on a stop signal, false with *err when waiting fails.
  bool run(std::string* err);

 private:
  void writeDue(double now);
  /// Waits for the device, a stop signal or the next due time.
  bool wait(double now, bool* stop, std::string* err);
  void readFromPc(double now);

  int device_;
  Hp71OnCable& cable_;
  AppendLog* log_;
  bool deviceReadable_ = false;
  bool logFailureShown_ = false;
};

bool Server::run(std::string* err) {
  for (;;) {
    double now = steadySeconds();
    writeDue(now);
    bool stop = false;
    if (!wait(now, &stop, err)) return false;
    if (stop) return true;
    now = steadySeconds();
    if (deviceReadable_) readFromPc(now);
    cable_.advance(now);
  }
}

void Server::writeDue(double now) {
  size_t due = cable_.toPcDue(now);
  if (due == 0) return;
  ssize_t written = write(device_, cable_.toPcData(), due);
  if (written > 0) cable_.sentToPc(now, written);
}

bool Server::wait(double now, bool* stop, std::string* err) {
  pollfd fds[2] = {{device_, POLLIN, 0}, {stopSignalFd(), POLLIN, 0}};
  if (cable_.toPcDue(now) > 0) fds[0].events |= POLLOUT;
  double left = cable_.timeLeft(now);
  timespec timeout = {};
  if (left > 0) {
    timeout.tv_sec = static_cast<time_t>(left);
    timeout.tv_nsec = static_cast<long>((left - timeout.tv_sec) * 1e9) + 1;
    if (timeout.tv_nsec >= 1000000000) {
      ++timeout.tv_sec;
      timeout.tv_nsec -= 1000000000;
    }
  }
  int ready = ppoll(fds, 2, left < 0 ? nullptr : &timeout, nullptr);
  deviceReadable_ = false;
  if (ready < 0) return errno == EINTR || failErrno(err, "poll", errno);
  *stop = ready > 0 && fds[1].revents != 0;
  deviceReadable_ = ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
  return true;
}

void Server::readFromPc(double now) {
  char buffer[4096];
  ssize_t n = read(device_, buffer, sizeof buffer);
  if (n > 0) {
    if (log_ != nullptr && !log_->append(buffer, n) && !logFailureShown_) {
      report(log_->error());
      logFailureShown_ = true;
    }
    cable_.fromPc(now, std::string(buffer, n));
  } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
    usleep(10000);  // no reader on the far side for a moment
  }
}

int serve(const ZebsimOptions& options, Hp71Store& store, StoreFolder& folder) {
  std::string err;
  PtyLine pty;
  if (!pty.open(&err)) {
    report(err);
    return 1;
  }
  if (!installStopSignals(&err)) {
    report(err);
    return 1;
  }
  AppendLog log;
  if (!options.logPath.empty() && !log.open(options.logPath, &err)) {
    report(err);
    return 1;
  }
  // The link comes last: once it is there, zebsim is ready.
  DeviceLink link;
  if (!options.linkPath.empty() && !link.make(options.linkPath, pty.slavePath(), &err)) {
    report(err);
    return 1;
  }
  printf("%s\n", pty.slavePath().c_str());
  fflush(stdout);

  Hp71Simulator hp71(store, savingOptions(options, store, folder));
  QuietDetector quiet(options.quietMs / 1000.0, options.emptyLineMs / 1000.0);
  Hp71OnCable cable(hp71, options.baud / 10.0, quiet);
  Server server(pty.masterFd(), cable, options.logPath.empty() ? nullptr : &log);
  if (!server.run(&err)) {
    report(err);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ZebsimOptions options;
  std::string err;
  if (!parseZebsimOptions(args, &options, &err)) {
    fprintf(stderr, "zebsim: %s (see zebsim --help)\n", err.c_str());
    return 2;
  }
  if (options.help) {
    fputs(kZebsimUsage, stdout);
    return 0;
  }
  Hp71Store store;
  StoreFolder folder;
  if (!options.storeDir.empty() && !folder.load(options.storeDir, &store, &err)) {
    report(err);
    return 1;
  }
  return serve(options, store, folder);
}
