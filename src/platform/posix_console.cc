#include "platform/posix_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fail.h"
#include "platform/serial_port.h"
#include "platform/stop_signals.h"
#include "platform/write_all.h"

namespace {

/// How long the rest of an escape sequence may take once ESC [ or ESC O has
/// arrived. A lone ESC never waits for it.
const int kSequenceRestMs = 50;
/// How often a port without a descriptor to poll (hung up) is looked at.
const int kPortRetryMs = 200;
/// How long output waits for a terminal that takes nothing before it gives up.
const int kStalledOutputMs = 1000;
/// How much output is held back at most before it is written.
const size_t kOutputBlock = 4096;

bool isContinuation(unsigned char c) { return c >= 0x80 && c < 0xC0; }

/// Removes the last character: a whole UTF-8 sequence, or else one byte.
void eraseLastCharacter(std::string& line) {
  size_t start = line.size() - 1;
  while (start > 0 && line.size() - start < 4 &&
         isContinuation(static_cast<unsigned char>(line[start])))
    --start;
  unsigned char lead = static_cast<unsigned char>(line[start]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (start + length == line.size() && length > 1)
    line.erase(start);
  else
    line.pop_back();
}

/// The length of the escape sequence at the start of `s` (which begins with
/// ESC [ or ESC O) and its final byte; `complete` is false while the final
/// byte has not arrived. A byte that cannot be part of the sequence ends it
/// early, without a final byte (0).
size_t sequenceLength(const std::string& s, char* final, bool* complete) {
  *complete = true;
  *final = 0;
  size_t from = 2;
  if (s[1] == 'O' || (s.size() > 2 && s[2] == '[')) {
    // SS3, or the Linux console's function keys ESC [ [ A to ESC [ [ E: the
    // next byte is the final one.
    from = s[1] == 'O' ? 2 : 3;
    if (s.size() > from) {
      *final = s[from];
      return from + 1;
    }
  } else {
    for (size_t i = from; i < s.size(); ++i) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      if (b >= 0x40 && b <= 0x7E) {
        *final = s[i];
        return i + 1;
      }
      if (b < 0x20 || b > 0x3F) return i;  // the byte of another key
    }
  }
  *complete = false;
  return s.size();
}

}  // namespace

PosixConsole::PosixConsole() : PosixConsole(STDIN_FILENO, STDOUT_FILENO) {}

PosixConsole::PosixConsole(int in, int out) : in_(in), out_(out) {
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
}

PosixConsole::~PosixConsole() { restore(); }

void PosixConsole::restore() {
  flush();
  if (!raw_) return;
  tcsetattr(in_, TCSANOW, &saved_);
  unregisterTerminalRestore();
  raw_ = false;
}

void PosixConsole::write(const std::string& bytes) {
  output_ += bytes;
  if (output_.size() >= kOutputBlock) flush();
}

void PosixConsole::flush() {
  if (output_.empty()) return;
  // A failure means the terminal has gone: there is no one to tell.
  writeAll(out_, output_.data(), output_.size(), nullptr, kStalledOutputMs);
  output_.clear();
}

void PosixConsole::clearScreen() { write("\x1b[H\x1b[2J"); }

void PosixConsole::printLine(const std::string& text) { write(text + lineEnd_); }

void PosixConsole::print(const std::string& text) { write(text); }

void PosixConsole::beep() { write("\a"); }

bool PosixConsole::fill(int timeoutMs) { return fillOrPort(timeoutMs, -1); }

bool PosixConsole::fillOrPort(int timeoutMs, int portFd) {
  if (inputClosed_ && portFd < 0) return false;
  pollfd p[3] = {
      {inputClosed_ ? -1 : in_, POLLIN, 0}, {stopSignalFd(), POLLIN, 0}, {portFd, POLLIN, 0}};
  if (timeoutMs != 0) flush();  // the operator sees everything before the wait
  int ready = poll(p, 3, timeoutMs);
  if (ready <= 0 || p[0].revents == 0) return false;
  if (p[0].revents & POLLNVAL) {
    inputClosed_ = true;
    return false;
  }
  char buf[4096];
  ssize_t n = read(in_, buf, sizeof buf);
  if (n > 0) {
    input_.append(buf, static_cast<size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) inputClosed_ = true;
  return false;
}

bool PosixConsole::keyWaiting() {
  if (afterCr_ && !inTerminal_ && !input_.empty() && input_[0] == '\n') {
    input_.erase(0, 1);
    afterCr_ = false;
  }
  return !input_.empty();
}

Key PosixConsole::takeKey() {
  if (input_.empty()) fill(0);
  if (!keyWaiting()) return "";
  char c = input_[0];
  if (c != kEsc || (input_.size() == 1 && !fill(0)) || (input_[1] != '[' && input_[1] != 'O')) {
    input_.erase(0, 1);
    afterCr_ = c == '\r';
    return Key(1, c);
  }
  bool complete;
  char final;
  size_t length = sequenceLength(input_, &final, &complete);
  while (!complete && fill(kSequenceRestMs)) length = sequenceLength(input_, &final, &complete);
  Key key(1, '\0');
  key += final != 0 ? final : input_[1];
  input_.erase(0, length);
  afterCr_ = false;
  return key;
}

bool PosixConsole::waitForKey() { return waitForKeyOrPort(nullptr); }

bool PosixConsole::waitForKeyOrPort(SerialPort* port) {
  for (;;) {
    if (pendingStopSignal() != 0) return false;
    if (keyWaiting()) return true;
    if (port != nullptr && port->available() > 0) return true;
    if (inputClosed_) {
      ended_ = true;
      return false;
    }
    int portFd = port != nullptr ? port->pollFd() : -1;
    fillOrPort(port != nullptr && portFd < 0 ? kPortRetryMs : -1, portFd);
  }
}

std::string PosixConsole::readLine() {
  std::string line;
  while (waitForKey()) {
    Key key = takeKey();
    if (key == "\r" || key == "\n") break;
    if (key == "\b" || key == "\x7f") {
      if (line.empty()) continue;
      eraseLastCharacter(line);
      write("\b \b");
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
      line += key;
      write(key);
    }
  }
  write(lineEnd_);
  flush();  // the answer stands on the screen while the program works on it
  return line;
}

int PosixConsole::stopStatus() const {
  int sig = pendingStopSignal();
  if (sig != 0) return 128 + sig;
  return ended_ ? 0 : -1;
}
