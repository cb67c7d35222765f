#include "platform/posix/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/fail.h"

namespace {

// Every signal whose default action ends the program, except the crash
// signals below; the real-time signals are added at run time.
const int kStopSignals[] = {
    SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2,
    SIGALRM, SIGPROF,   SIGXCPU, SIGVTALRM, SIGXFSZ,
#ifdef __linux__
    SIGPWR,  SIGSTKFLT, SIGIO,
#endif
};
// The system itself sends these again while the abort sequence runs (another
// hang-up notice, the next write past the size limit, the next CPU second), so
// they never end the program at once.
const int kRepeatedBySystem[] = {SIGHUP, SIGXCPU, SIGXFSZ};
const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

int pipeRead = -1;
int pipeWrite = -1;
volatile sig_atomic_t pending = 0;
volatile sig_atomic_t continued = 0;
// When the pending stop signal came (written only by the handler, which no
// other of these handlers interrupts), and the second one that waits for the
// abort sequence's time to run out.
timespec pendingSince;
volatile sig_atomic_t forcing = 0;

// The terminal to restore from a handler. The settings are written only while
// `restoreFd` is -1, so a handler never sees them half written.
volatile sig_atomic_t restoreFd = -1;
termios restoreSettings;

// The bytes that give the screen back, written only while `resetFd` is -1.
volatile sig_atomic_t resetFd = -1;
char resetBytes[kScreenResetMax];
size_t resetSize = 0;

struct sigaction earlierFatal[NSIG];

void restoreTerminal() {
  int reset = resetFd;
  if (reset >= 0) {
    ssize_t ignored = write(reset, resetBytes, resetSize);
    (void)ignored;
  }
  int fd = restoreFd;
  if (fd >= 0) tcsetattr(fd, TCSANOW, &restoreSettings);
}

void wakeWaits(int sig) {
  char byte = static_cast<char>(sig);
  ssize_t ignored = write(pipeWrite, &byte, 1);
  (void)ignored;
}

bool repeatedBySystem(int sig) {
  for (int s : kRepeatedBySystem)
    if (s == sig) return true;
  return false;
}

/// Seconds since the pending stop signal came.
double secondsPending() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec - pendingSince.tv_sec) +
         static_cast<double>(now.tv_nsec - pendingSince.tv_nsec) / 1e9;
}

void onStopSignal(int sig) {
  int savedErrno = errno;
  if (pending != 0) {
    // A second stop signal (or the alarm that a too early one set).
    int by = forcing != 0 ? forcing : sig;
    if (!repeatedBySystem(sig) || forcing != 0) {
      double left = kStopGraceSeconds - secondsPending();
      if (left <= 0) {
        restoreTerminal();
        _exit(128 + by);
      }
      // The abort sequence has its couple of seconds; should it still run
      // then, the alarm ends the program.
      if (!repeatedBySystem(sig)) forcing = by;
      alarm(static_cast<unsigned>(left) + 1);
    }
  } else {
    clock_gettime(CLOCK_MONOTONIC, &pendingSince);
    pending = sig;
    wakeWaits(sig);
  }
  errno = savedErrno;
}

void onContinue(int sig) {
  int savedErrno = errno;
  continued = 1;
  wakeWaits(sig);
  errno = savedErrno;
}

// SIGTSTP from outside: the terminal is put back as it was found, then the
// program stops as SIGTSTP would stop it without this handler. It goes on
// here when continued (or at once, when the system discards the stop, as it
// does for an orphaned process group), and the console takes raw mode again.
void onTerminalStop(int sig) {
  int savedErrno = errno;
  restoreTerminal();
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction mine;
  sigaction(SIGTSTP, &byDefault, &mine);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);  // held while this handler runs: the stop comes on unblocking
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  onContinue(sig);
  errno = savedErrno;
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  restoreTerminal();
  // The earlier action (the default, or a sanitizer's report) takes the
  // signal: a fault happens again when this handler returns, with its own
  // context; a signal that was sent is sent again.
  sigaction(sig, &earlierFatal[sig], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

bool setNonBlockingCloseOnExec(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void drainPipe() {
  char buf[64];
  if (pipeRead >= 0)
    while (read(pipeRead, buf, sizeof buf) > 0) {
    }
}

}  // namespace

bool installStopSignals(std::string* err) {
  if (pipeRead >= 0) return true;
  int fds[2];
  if (pipe(fds) != 0) return failErrno(err, "cannot make the signal pipe", errno);
  if (!setNonBlockingCloseOnExec(fds[0]) || !setNonBlockingCloseOnExec(fds[1])) {
    int errnum = errno;
    close(fds[0]);
    close(fds[1]);
    return failErrno(err, "cannot set up the signal pipe", errnum);
  }
  pipeRead = fds[0];
  pipeWrite = fds[1];

  // No handler runs inside another one of these.
  sigset_t handled;
  sigemptyset(&handled);
  for (int sig : kStopSignals) sigaddset(&handled, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&handled, sig);
  sigaddset(&handled, SIGTSTP);
  sigaddset(&handled, SIGCONT);

  struct sigaction stop = {};
  stop.sa_handler = onStopSignal;
  stop.sa_mask = handled;
  stop.sa_flags = SA_RESTART;
  for (int sig : kStopSignals) sigaction(sig, &stop, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &stop, nullptr);

  struct sigaction terminalStop = stop;
  terminalStop.sa_handler = onTerminalStop;
  sigaction(SIGTSTP, &terminalStop, nullptr);
  struct sigaction resume = stop;
  resume.sa_handler = onContinue;
  sigaction(SIGCONT, &resume, nullptr);

  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  struct sigaction fatal = {};
  fatal.sa_sigaction = onFatalSignal;
  fatal.sa_flags = SA_SIGINFO;
  sigemptyset(&fatal.sa_mask);
  for (int sig : kFatalSignals) sigaction(sig, &fatal, &earlierFatal[sig]);
  return true;
}

int stopSignalFd() { return pipeRead; }

int pendingStopSignal() { return pending; }

void clearStopSignal() {
  alarm(0);
  forcing = 0;
  drainPipe();
  pending = 0;
}

bool takeContinued() {
  if (continued == 0) return false;
  continued = 0;
  drainPipe();
  // A stop signal that came meanwhile keeps the pipe readable.
  if (pending != 0) wakeWaits(pending);
  return true;
}

void registerTerminalRestore(int fd, const termios& settings) {
  restoreFd = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  restoreSettings = settings;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  restoreFd = fd;
}

void unregisterTerminalRestore() { restoreFd = -1; }

void registerScreenReset(int fd, const std::string& bytes) {
  resetFd = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  resetSize = std::min(bytes.size(), kScreenResetMax);
  bytes.copy(resetBytes, resetSize);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  resetFd = fd;
}

void unregisterScreenReset() { resetFd = -1; }
