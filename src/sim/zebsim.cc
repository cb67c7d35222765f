// zebsim: the HP-71 running ZEB, at the end of a pseudo-terminal.

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fail.h"
#include "platform/posix/stop_signals.h"
#include "platform/program_output.h"
#include "platform/system_clock.h"
#include "platform/wire_trace.h"
#include "sim/append_log.h"
#include "sim/device_link.h"
#include "sim/hp71_on_cable.h"
#include "sim/hp71_simulator.h"
#include "sim/pty_line.h"
#include "sim/quiet_detector.h"
#include "sim/read_stop.h"
#include "sim/store_folder.h"
#include "sim/zebsim_notes.h"
#include "sim/zebsim_options.h"

namespace {

void report(const std::string& reason) { fprintf(stderr, "zebsim: %s\n", reason.c_str()); }

/// The simulator's options, with the files the PC sends written back into
/// the folder unless it is read-only.
SimOptions savingOptions(const ZebsimOptions& options, Hp71Store& store, StoreFolder& folder) {
  SimOptions sim = options.sim;
  // --log keeps what the PC sent, on disk; memory keeps none of it.
  sim.keepTranscript = false;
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
/// signal comes. The trace, when open, gets what the PC sends as it is read
/// and what the HP-71 sends as it is written, with the notes of `notes`.
class Server {
 public:
  Server(int device, Clock& clock, Hp71OnCable& cable, ReadStop readStop, AppendLog* log,
         WireTrace& trace, ZebsimNotes& notes)
      : device_(device),
        clock_(clock),
        cable_(cable),
        readStop_(readStop),
        log_(log),
        trace_(trace),
        notes_(notes) {}

  /// Returns true on a stop signal, false with *err when waiting fails.
  bool run(std::string* err);

 private:
  void writeDue(double now);
  /// Waits for the device, a stop signal or the next due time.
  bool wait(double now, bool* stop, std::string* err);
  void readFromPc(double now);
  /// Notes a stop of the reading, or its end, and tells the cable.
  void lookAtReadStop(double now);
  /// Shows the first failure of the trace on standard error.
  void checkTrace();

  int device_;
  Clock& clock_;
  Hp71OnCable& cable_;
  ReadStop readStop_;
  int64_t bytesRead_ = 0;
  bool readingStopped_ = false;
  AppendLog* log_;
  WireTrace& trace_;
  ZebsimNotes& notes_;
  bool deviceReadable_ = false;
  bool logFailureShown_ = false;
  bool traceFailureShown_ = false;
};

bool Server::run(std::string* err) {
  readStop_.start(clock_.monotonicSeconds());
  for (;;) {
    double now = clock_.monotonicSeconds();
    writeDue(now);
    trace_.flushIfQuiet();
    checkTrace();
    bool stop = false;
    if (!wait(now, &stop, err)) {
      trace_.note("failure: " + *err);
      return false;
    }
    if (stop) {
      trace_.note("stop signal: zebsim ends");
      return true;
    }
    now = clock_.monotonicSeconds();
    if (deviceReadable_) readFromPc(now);
    lookAtReadStop(now);
    cable_.advance(now);
    for (const std::string& flip : cable_.takeFlipNotes()) trace_.note(flip);
    notes_.look();
  }
}

void Server::lookAtReadStop(double now) {
  bool stopped = readStop_.stopped(now);
  if (stopped == readingStopped_) return;
  readingStopped_ = stopped;
  trace_.note(stopped ? "stopped reading after " + std::to_string(bytesRead_) + " bytes from the PC"
                      : "reading again");
  cable_.holdQuiet(stopped, now);
}

void Server::checkTrace() {
  if (trace_.error().empty() || traceFailureShown_) return;
  report(trace_.error());
  traceFailureShown_ = true;
}

void Server::writeDue(double now) {
  size_t due = cable_.toPcDue(now);
  if (due == 0) return;
  ssize_t written = write(device_, cable_.toPcData(), due);
  if (written <= 0) return;
  if (trace_.isOpen()) trace_.record(TraceKind::FromHp71, std::string(cable_.toPcData(), written));
  cable_.sentToPc(now, written);
}

bool Server::wait(double now, bool* stop, std::string* err) {
  // A stopped reading leaves the PC's bytes in the device.
  short reading = readStop_.stopped(now) ? 0 : POLLIN;
  pollfd fds[2] = {{device_, reading, 0}, {stopSignalFd(), POLLIN, 0}};
  if (cable_.toPcDue(now) > 0) fds[0].events |= POLLOUT;
  double left = cable_.timeLeft(now);
  double readAgain = readStop_.timeLeft(now);
  if (readAgain >= 0) left = left < 0 ? readAgain : std::min(left, readAgain);
  // A partial line in the trace is written once it has been quiet.
  const double kTraceLook = WireTrace::kQuietSeconds / 5;
  if (trace_.hasPartialLine()) left = left < 0 ? kTraceLook : std::min(left, kTraceLook);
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
  deviceReadable_ = ready > 0 && reading != 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
  return true;
}

void Server::readFromPc(double now) {
  char buffer[4096];
  size_t allowed = std::min(sizeof buffer, readStop_.allowed(now));
  if (allowed == 0) return;
  ssize_t n = read(device_, buffer, allowed);
  if (n > 0) {
    readStop_.read(now, static_cast<size_t>(n));
    bytesRead_ += n;
    if (log_ != nullptr && !log_->append(buffer, n) && !logFailureShown_) {
      report(log_->error());
      trace_.note(log_->error());
      logFailureShown_ = true;
    }
    std::string bytes(buffer, n);
    trace_.record(TraceKind::ToHp71, bytes);
    cable_.fromPc(now, bytes);
  } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
    usleep(10000);  // no reader on the far side for a moment
  }
}

int serve(const ZebsimOptions& options, Hp71Store& store, StoreFolder& folder) {
  std::string err;
  // The cable's characters fall due at exact times: the system may wake
  // the wait for them up to 50 us late unless told to keep closer.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  // The trace opens first, so that it notes everything after.
  SystemClock clock;
  WireTrace trace(clock);
  if (!options.tracePath.empty() && !trace.open(options.tracePath, &err)) {
    report(err);
    return 1;
  }
  trace.note("zebsim " LINK_VERSION ", " +
             (options.baud > 0 ? "a cable of " + std::to_string(options.baud) + " bit/s"
                               : std::string("full speed")));
  PtyLine pty;
  if (!pty.open(&err)) {
    report(err);
    trace.note(err);
    return 1;
  }
  trace.note("opened the pseudo-terminal " + pty.slavePath());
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
    trace.note(err);
    return 1;
  }
  if (!options.linkPath.empty()) trace.note("linked " + options.linkPath + " to the device");
  printf("%s\n", pty.slavePath().c_str());
  fflush(stdout);

  Hp71Simulator hp71(store, savingOptions(options, store, folder));
  QuietDetector quiet(options.quietMs / 1000.0, options.emptyLineMs / 1000.0);
  Hp71OnCable cable(hp71, options.baud / 10.0, quiet);
  BitFlips flipsToHp71(options.flipToHp71, options.flipSeed);
  // Another stream of the same seed for the other direction.
  BitFlips flipsToPc(options.flipToPc, options.flipSeed ^ 0x5a5a5a5a5a5a5a5aULL);
  cable.flipBits(options.flipToHp71.any() ? &flipsToHp71 : nullptr,
                 options.flipToPc.any() ? &flipsToPc : nullptr);
  ZebsimNotes notes(trace, hp71, options.sim.faults);
  Server server(pty.masterFd(), clock, cable,
                ReadStop(options.stopReadingAfter, options.stopReadingMs / 1000.0),
                options.logPath.empty() ? nullptr : &log, trace, notes);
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
  if (options.help) return printOutput(1, 2, "zebsim", kZebsimUsage);
  if (options.version) return printOutput(1, 2, "zebsim", versionText("zebsim", LINK_VERSION));
  Hp71Store store;
  StoreFolder folder;
  if (!options.storeDir.empty() && !folder.load(options.storeDir, &store, &err)) {
    report(err);
    return 1;
  }
  return serve(options, store, folder);
}
