#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/fail.h"

namespace {

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

int pipeRead = -1;
int pipeWrite = -1;
volatile sig_atomic_t pending = 0;

// The terminal to restore from a handler. The settings are written only while
// `restoreFd` is -1, so a handler never sees them half written.
volatile sig_atomic_t restoreFd = -1;
termios restoreSettings;

struct sigaction earlierFatal[NSIG];

void restoreTerminal() {
  int fd = restoreFd;
  if (fd >= 0) tcsetattr(fd, TCSANOW, &restoreSettings);
}

void onStopSignal(int sig) {
  int savedErrno = errno;
  if (pending != 0) {
    restoreTerminal();
    _exit(128 + sig);
  }
  pending = sig;
  char byte = static_cast<char>(sig);
  ssize_t ignored = write(pipeWrite, &byte, 1);
  (void)ignored;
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

  struct sigaction stop = {};
  stop.sa_handler = onStopSignal;
  sigemptyset(&stop.sa_mask);
  for (int sig : kStopSignals) sigaddset(&stop.sa_mask, sig);
  stop.sa_flags = SA_RESTART;
  for (int sig : kStopSignals) sigaction(sig, &stop, nullptr);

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
  char buf[64];
  if (pipeRead >= 0)
    while (read(pipeRead, buf, sizeof buf) > 0) {
    }
  pending = 0;
}

void registerTerminalRestore(int fd, const termios& settings) {
  restoreFd = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  restoreSettings = settings;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  restoreFd = fd;
}

void unregisterTerminalRestore() { restoreFd = -1; }
