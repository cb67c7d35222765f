#include "platform/posix/posix_console.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/console_keys.h"
#include "platform/fail.h"
#include "platform/posix/posix_resize_watch.h"
#include "platform/posix/stop_signals.h"
#include "platform/serial_port.h"
#include "platform/system_clock.h"

namespace {

/// How often a port without a descriptor to poll (hung up) is looked at.
const int kPortRetryMs = 200;
/// How long the end of the program waits for a terminal that takes nothing
/// before it gives up showing what is held back.
const int kStalledOutputMs = 1000;
/// How much output is held back at most before it is written.
const size_t kOutputBlock = 4096;

double monotonicMs() { return monotonicSeconds() * 1e3; }

/// At most this much of what has been shown since the screen was cleared is
/// kept for a redraw: far more than one screen holds.
const size_t kScreenKeep = 8192;

/// The title's push and pop (xterm's title stack; terminals without one
/// ignore them).
const char kPushTitle[] = "\x1b[22;2t";
const char kPopTitle[] = "\x1b[23;2t";

/// What gives a terminal of `rows` the whole screen back: the region reset
/// (which moves the cursor, hence the save and restore around it) and the
/// bottom row emptied.
std::string screenReset(int rows) {
  return "\0337\x1b[r\x1b[" + std::to_string(rows) + ";1H\x1b[2K\0338" + kPopTitle;
}

/// Whether TERM names a terminal that moves its cursor.
bool termCanMoveCursor() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

PosixConsole::PosixConsole() : PosixConsole(STDIN_FILENO, STDOUT_FILENO) {}

PosixConsole::PosixConsole(int in, int out) : in_(in), out_(out), screenOut_(out) {
  inTerminal_ = isatty(in_) && tcgetattr(in_, &saved_) == 0;
  if (inTerminal_) {
    termios raw = saved_;
    raw.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_lflag |= ISIG;
    raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Ctrl+Z would stop the program and leave the shell a raw terminal.
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    rawSettings_ = raw;
    registerTerminalRestore(in_, saved_);
    if (tcsetattr(in_, TCSANOW, &raw) == 0) {
      raw_ = true;
    } else {
      int errnum = errno;
      unregisterTerminalRestore();
      // A call that failed part way may have changed some settings.
      tcsetattr(in_, TCSANOW, &saved_);
      failErrno(&error_, "cannot set the terminal to raw mode", errnum);
    }
  }
  termios output;
  if (isatty(out_) && tcgetattr(out_, &output) == 0 &&
      !((output.c_oflag & OPOST) && (output.c_oflag & ONLCR)))
    lineEnd_ = "\r\n";
  screenOut_.setLineEnd(lineEnd_);
  int rows = 0, columns = 0;
  progressAble_ = isatty(out_) && termCanMoveCursor() && terminalSize(out_, &rows, &columns);
}

PosixConsole::~PosixConsole() { restore(); }

void PosixConsole::restore() {
  endProgress();
  // A terminal that took nothing for that long is not waited for again (the
  // destructor restores once more).
  if (!outputGivenUp_) outputGivenUp_ = !screenOut_.drain(kStalledOutputMs);
  if (!raw_) return;
  tcsetattr(in_, TCSANOW, &saved_);
  unregisterTerminalRestore();
  raw_ = false;
}

void PosixConsole::write(std::string_view bytes) {
  screenOut_.add(bytes);
  // A terminal that took nothing last time is written again when a wait
  // finds it ready.
  if (screenOut_.held() >= kOutputBlock && !screenOut_.stalled()) screenOut_.write();
}

void PosixConsole::flush() { screenOut_.write(); }

void PosixConsole::show(std::string_view text, std::string_view more) {
  screen_ += text;
  screen_ += more;
  if (screen_.size() > kScreenKeep) {
    size_t cut = screen_.find('\n', screen_.size() - kScreenKeep / 2);
    screen_.erase(0, cut == std::string::npos ? screen_.size() - kScreenKeep / 2 : cut + 1);
  }
  screenOut_.add(text);
  write(more);
}

void PosixConsole::resumeIfContinued() {
  if (!takeContinued() || !raw_) return;
  // Whoever had the terminal while the program was stopped may have changed
  // it (a shell puts its own settings back).
  tcsetattr(in_, TCSANOW, &rawSettings_);
  write("\x1b[H\x1b[2J" + screen_);
  if (progressUp_) {
    // The stop gave the screen back.
    terminalSize(out_, &rows_, &columns_);
    write(kPushTitle);
    openProgressRegion();
    drawProgress();
  }
}

void PosixConsole::redrawIfResized() {
  if (!takeResized() || !progressUp_) return;
  int rows = 0, columns = 0;
  if (!terminalSize(out_, &rows, &columns)) return;
  // Emulators give a resized window one region again; the old line may
  // stand anywhere now, and the new region is set as at the start.
  if (rows != rows_) write("\0337\x1b[" + std::to_string(rows_) + ";1H\x1b[2K\0338");
  rows_ = rows;
  columns_ = columns;
  openProgressRegion();
  drawProgress();
}

void PosixConsole::showProgress(const std::string& text) {
  progress_ = text;
  if (!progressUp_) {
    if (!progressAble_ || !terminalSize(out_, &rows_, &columns_) || rows_ < 3 || resizeFd() < 0)
      return;
    progressUp_ = true;
    write(kPushTitle);
    openProgressRegion();
  }
  drawProgress();
}

void PosixConsole::openProgressRegion() {
  write("\033D\0337\x1b[1;" + std::to_string(rows_ - 1) + "r\0338\x1b[1A");
  registerScreenReset(out_, screenReset(rows_));
}

void PosixConsole::drawProgress() {
  std::string line = progress_.substr(0, static_cast<size_t>(std::max(columns_ - 1, 0)));
  write("\0337\x1b[" + std::to_string(rows_) + ";1H\x1b[2K" + line + "\0338\x1b]2;" + progress_ +
        "\a");
}

void PosixConsole::endProgress() {
  if (!progressUp_) return;
  progressUp_ = false;
  write(screenReset(rows_));
  unregisterScreenReset();
}

void PosixConsole::clearScreen() {
  screen_.clear();
  write("\x1b[H\x1b[2J");
  if (progressUp_) drawProgress();
}

void PosixConsole::printLine(const std::string& text) { show(text, lineEnd_); }

void PosixConsole::print(const std::string& text) { show(text); }

void PosixConsole::beep() { write("\a"); }

bool PosixConsole::fill(int timeoutMs) { return fillOrPort(timeoutMs, -1); }

bool PosixConsole::fillOrPort(int timeoutMs, int portFd, short portEvents, bool* portReady) {
  resumeIfContinued();
  redrawIfResized();
  if (inputClosed_ && portFd < 0) return false;
  // The operator sees everything before the wait, as far as the terminal
  // takes it; what it does not take goes out while the wait lasts.
  if (timeoutMs != 0 && !screenOut_.stalled()) screenOut_.write();
  const double until = monotonicMs() + timeoutMs;
  int ready;
  pollfd p[5];
  for (;;) {
    int outFd = screenOut_.stalled() ? screenOut_.pollFd() : -1;
    p[0] = {inputClosed_ ? -1 : in_, POLLIN, 0};
    p[1] = {stopSignalFd(), POLLIN, 0};
    p[2] = {portFd, portEvents, 0};
    p[3] = {outFd, POLLOUT, 0};
    p[4] = {progressUp_ ? resizeFd() : -1, POLLIN, 0};
    int wait = timeoutMs;
    if (timeoutMs > 0) wait = std::max(0, static_cast<int>(until - monotonicMs()) + 1);
    ready = poll(p, 5, wait);
    if (portReady != nullptr) *portReady = ready > 0 && p[2].revents != 0;
    if (ready <= 0 || p[3].revents == 0) break;
    screenOut_.write();
    // Woken only because the terminal takes output again: wait on.
    if (ready > 1 || wait == 0 || (timeoutMs > 0 && monotonicMs() >= until)) break;
  }
  if (ready <= 0 || p[0].revents == 0) return false;
  if (p[0].revents & POLLNVAL) {
    inputClosed_ = true;
    return false;
  }
  char buf[4096];
  ssize_t n = read(in_, buf, sizeof buf);
  if (n > 0) {
    input_.add(buf, static_cast<size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputClosed_ = true;
    // A terminal in raw mode reads nothing only when it has hung up; an I/O
    // error on a terminal is a hang-up too.
    if (inTerminal_ && (n < 0 || raw_)) hungUp_ = true;
  }
  return false;
}

bool PosixConsole::keyWaiting() { return input_.waiting(!inTerminal_); }

Key PosixConsole::takeKey() {
  if (input_.empty()) fill(0);
  if (!keyWaiting()) return "";
  // The rest of a key that has begun: a lone ESC looks only at what has
  // already come; the rest of an escape sequence may take a moment.
  Key key;
  for (bool more = true; !input_.take(more, &key);) more = fill(input_.restMs());
  return key;
}

int PosixConsole::stopPending() const {
  int sig = pendingStopSignal();
  if (sig != 0) return 128 + sig;
  return hungUp_ ? 128 + SIGHUP : 0;
}

void PosixConsole::waitForInputOrPort(int timeoutMs, intptr_t portHandle, bool room,
                                      bool* portReady) {
  fillOrPort(timeoutMs, static_cast<int>(portHandle), room ? POLLOUT : POLLIN, portReady);
}

int PosixConsole::portLookMs() const { return kPortRetryMs; }
