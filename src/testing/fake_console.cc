/*
 * Plays one queue of scripted keys to the program and records its output as a list of screens.
 * Each key is tagged as an operator key or as one pressed during a reply wait, and the waits look
 * only at the head of the queue. A wait for the operator arms takeKey() for one operator key;
 * otherwise takeKey() yields only reply-wait keys. Line reading takes its keys straight from the
 * queue.
 */
#include "testing/fake_console.h"

#include <stdexcept>
#include <utility>

#include "platform/serial_port.h"

// One empty screen exists from the start, so screens_.back() and screens_[0] are valid before any
// clearScreen().
FakeConsole::FakeConsole() : screens_(1) {}

void FakeConsole::type(const std::string& keys) {
  for (char c : keys) keys_.push_back({Key(1, c), false});
}

void FakeConsole::typeKey(const Key& key) { keys_.push_back({key, false}); }

void FakeConsole::typeLine(const std::string& line) {
  type(line);
  type("\r");
}

void FakeConsole::pressDuringWait(const Key& key) { keys_.push_back({key, true}); }

void FakeConsole::signalWhenDone(int signal) { signalWhenDone_ = signal; }

std::string FakeConsole::transcript() const {
  std::string out = screens_[0];
  for (size_t i = 1; i < screens_.size(); ++i) out += "[CLS]\n" + screens_[i];
  return out;
}

// The flush makes everything printed before this call count as shown.
void FakeConsole::holdOutput() {
  holding_ = true;
  flush();
}

std::string FakeConsole::shown() const {
  return holding_ ? transcript().substr(0, shownSize_) : transcript();
}

// The recorded output only grows, so a length is enough to mark what has been shown.
void FakeConsole::flush() {
  if (whileFlushing) whileFlushing();
  shownSize_ = transcript().size();
}

void FakeConsole::clearScreen() { screens_.emplace_back(); }

void FakeConsole::printLine(const std::string& text) { screens_.back() += text + "\n"; }

void FakeConsole::print(const std::string& text) { screens_.back() += text; }

void FakeConsole::beep() { screens_.back() += "\a"; }

bool FakeConsole::endIfUsedUp() {
  // The first status set stays. Signal 15 gives 128 + 15 = 143; no signal gives 0.
  if (keys_.empty() && stopStatus_ < 0) stopStatus_ = signalWhenDone_ ? 128 + signalWhenDone_ : 0;
  return keys_.empty();
}

Key FakeConsole::takeKey() {
  if (keys_.empty()) return "";
  // Operator waits take operator keys; reply waits take keys pressed meanwhile.
  bool takeable = operatorWait_ ? !keys_.front().duringWait : keys_.front().duringWait;
  if (!takeable) return "";
  // One wait admits one operator key; the next needs a new wait.
  operatorWait_ = false;
  Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

bool FakeConsole::waitForKeyOrPort(SerialPort* port, int /*timeoutMs*/) {
  flush();
  if (port == nullptr) {
    if (endIfUsedUp()) return false;
    if (keys_.front().duringWait)
      throw std::logic_error(
          "the program waits for a key, but the next scripted key is one pressed during a reply "
          "wait");
    operatorWait_ = true;
    return true;
  }
  operatorWait_ = false;
  // Received bytes come first, so a reply still gets through after the last scripted key.
  if (port->available() > 0) return true;
  if (endIfUsedUp()) return false;
  if (keys_.front().duringWait) return true;
  throw std::logic_error(
      "the program waits for the HP-71, which has nothing to send, while operator keys are "
      "still scripted");
}

bool FakeConsole::waitForKeyOrRoom(SerialPort* /*port*/, int /*timeoutMs*/) {
  operatorWait_ = false;
  return !endIfUsedUp();
}

std::string FakeConsole::readLine() { return readLineLooking(nullptr, -1); }

std::string FakeConsole::readLineLooking(const std::function<void()>& look, int /*everyMs*/) {
  flush();
  std::string line;
  for (;;) {
    if (look) look();
    if (endIfUsedUp()) break;
    if (keys_.front().duringWait)
      throw std::logic_error(
          "the program reads a line, but the next scripted key is one pressed during a reply "
          "wait");
    Key key = keys_.front().key;
    keys_.pop_front();
    if (key == "\r" || key == "\n") {
      // The hook is emptied before it runs, so it fires once and may set a successor.
      if (atNextEnter_) std::exchange(atNextEnter_, nullptr)();
      break;
    }
    if (key == "\b" || key == "\x7f") {
      if (!line.empty()) line.pop_back();
      continue;
    }
    // The cast keeps bytes from 128 up from counting as negative, hence as control characters.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32) continue;
    line += key;
  }
  screens_.back() += line + "\n";
  operatorWait_ = false;
  return line;
}
