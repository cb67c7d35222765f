#include "link/link_port.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/serial_port.h"
#include "platform/wire_trace.h"
#include "program/program_exit.h"

namespace {

/// How much is taken from the port in one read.
const size_t kReadPiece = 4096;
/// How often the port is looked at during a wait, to notice that its device
/// has gone (a hang-up shows only when the port is read).
const int kPortLookMs = 250;

const char kSilentNotice[] =
    "No answer from the HP-71 yet: is ZEB running, is the cable in? ESC ends.";
const char kCutLineNotice[] =
    "A line from the HP-71 is longer than 1 MB: the rest of that line is dropped.";

}  // namespace

LinkPort::LinkPort(SerialPort& port, Console& console, Clock& clock, PortDevices devices)
    : port_(port), console_(console), clock_(clock), devices_(std::move(devices)) {}

const std::string& LinkPort::device() const {
  return portName_ == "com1" ? devices_.com1 : devices_.com2;
}

bool LinkPort::open(std::string* err) {
  lines_.clear();
  return port_.open(device(), err);
}

void LinkPort::close() {
  // What the port has received and not handed out stays for takeKeptLine().
  size_t waiting = port_.isOpen() ? port_.available() : 0;
  while (waiting > 0) {
    std::string piece = port_.take(std::min(waiting, kReadPiece));
    if (piece.empty()) break;
    waiting -= piece.size();
    lines_.add(piece);
  }
  port_.close();
}

bool LinkPort::takeKeptLine(std::string* line) { return lines_.next(line); }

bool LinkPort::isOpen() const { return port_.isOpen(); }

bool LinkPort::switchPort(std::string* err) {
  close();
  portName_ = portName_ == "com1" ? "com2" : "com1";
  return open(err);
}

void LinkPort::sendLine(const std::string& text) { send(text + "\r\n"); }

void LinkPort::sendLineExtraCr(const std::string& text) { send(text + "\r\n\r"); }

void LinkPort::sendRaw(const std::string& text) { send(text); }

void LinkPort::send(std::string_view bytes) {
  if (!port_.isOpen()) return;
  console_.flush();  // the write may have to wait for room in the port
  size_t sent = port_.writeSome(bytes);
  while (sent < bytes.size()) {
    // An abort from here on leaves the rest unsent.
    cutShort_ = true;
    abortIfVanished();
    if (lookAtKeyboard("while a line was going out to the HP-71").empty() &&
        !console_.waitForKeyOrRoom(&port_, kPortLookMs))
      abortAndExit(*this, console_.stopStatus());
    sent += port_.writeSome(bytes.substr(sent));
  }
  cutShort_ = false;
}

void LinkPort::sendEndCommand() {
  if (!port_.isOpen()) return;
  const std::string_view end = "7\r\n";
  bool dropped = cutShort_;
  if (dropped) port_.discardUnsent();
  cutShort_ = false;
  if (port_.writeSome(end) == end.size() || dropped) return;
  // Nothing drains the line: what waits in it would keep the end command
  // from the HP-71.
  port_.discardUnsent();
  port_.writeSome(end);
}

void LinkPort::lookForVanishedPort() {
  if (!port_.isOpen()) return;
  // What arrives meanwhile stays for the next receiveLine(); a hang-up shows
  // only when the port is read.
  port_.available();
  abortIfVanished();
}

void LinkPort::abortIfVanished() {
  std::string reason;
  if (port_.vanished(&reason))
    abortAndExit(*this, 1,
                 device() + " (" + portName_ + ") has gone: " + reason +
                     ". Check the cable and its adapter, then start the program again.");
}

void LinkPort::tellTraceFailure() {
  if (trace == nullptr || traceFailureTold_ || trace->error().empty()) return;
  traceFailureTold_ = true;
  console_.printLine("The trace cannot be written (" + trace->error() +
                     "); the transfers go on without it.");
}

Key LinkPort::lookAtKeyboard(const char* during) {
  linesSinceKeyLook_ = 0;
  Key key = console_.takeKey();
  if (key == std::string(1, kEsc)) {
    if (trace != nullptr) trace->note(std::string("ESC ") + during);
    abortAndExit(*this, 0);
  }
  if (console_.stopStatus() > 0) abortAndExit(*this, console_.stopStatus());
  return key;
}

std::string LinkPort::receiveLine() { return receive(nullptr, 0, nullptr); }

double LinkPort::lastLineArrival() {
  return lineReadAt_ >= 0 ? lineReadAt_ : clock_.monotonicSeconds();
}

std::string LinkPort::receiveLineResending(const std::string& command, double everySeconds,
                                           FirstAnswer* first) {
  return receive(&command, everySeconds, first);
}

std::string LinkPort::receive(const std::string* command, double everySeconds, FirstAnswer* first) {
  if (trace != nullptr) tellTraceFailure();
  // The clock is read once a line is not there at once: at full speed most
  // lines are, and a read of the clock for each costs a measurable share.
  bool timing = false;
  double start = 0;
  double quietSince = 0;
  double resendAt = 0;
  bool anyByte = lines_.held() > 0;
  bool toldSilent = false;
  double readAt = -1;
  std::string line;
  for (;;) {
    if (lines_.hasLine()) {
      // Looked at before the line is taken: an abort here leaves it for
      // takeKeptLine().
      if (++linesSinceKeyLook_ >= kLinesPerKeyLook) lookAtKeyboard();
      if (console_.stopStatus() > 0) abortAndExit(*this, console_.stopStatus());
    }
    bool complete = lines_.next(&line);
    if (lines_.cutLines() > cutLinesTold_) {
      cutLinesTold_ = lines_.cutLines();
      if (trace != nullptr) trace->note(std::string("screen: ") + kCutLineNotice);
      console_.printLine(kCutLineNotice);
    }
    if (complete) {
      lineReadAt_ = readAt;
      return line;
    }
    if (!timing) {
      timing = true;
      start = clock_.monotonicSeconds();
      quietSince = start;
      resendAt = start + everySeconds;
    }
    if (port_.available() > 0) {
      lines_.add(port_.take(kReadPiece));
      quietSince = clock_.monotonicSeconds();
      readAt = quietSince;
      if (!anyByte && first != nullptr) first->secondsToFirstByte = quietSince - start;
      anyByte = true;
      lookAtKeyboard();
      continue;
    }
    if (!lookAtKeyboard().empty()) continue;  // discarded; there may be more
    abortIfVanished();
    int timeoutMs = kPortLookMs;
    if (command != nullptr && !anyByte) {
      double now = clock_.monotonicSeconds();
      if (now >= resendAt) {
        if (trace != nullptr) trace->note("no answer yet: \"" + *command + "\" sent again");
        sendLine(*command);
        if (first != nullptr) ++first->resends;
        resendAt = clock_.monotonicSeconds() + everySeconds;
        continue;
      }
      if ((resendAt - now) * 1000 < timeoutMs)
        timeoutMs = static_cast<int>((resendAt - now) * 1000) + 1;
    }
    if (!toldSilent) {
      double left = kSilentSeconds - (clock_.monotonicSeconds() - quietSince);
      if (left <= 0) {
        if (trace != nullptr) trace->note(std::string("screen: ") + kSilentNotice);
        console_.printLine(kSilentNotice);
        toldSilent = true;
      } else if (left * 1000 < kPortLookMs) {
        timeoutMs = static_cast<int>(left * 1000) + 1;
      }
    }
    if (!console_.waitForKeyOrPort(&port_, timeoutMs)) abortAndExit(*this, console_.stopStatus());
  }
}

bool LinkPort::lineReady() {
  // A line without an end is not taken in beyond what receiveLine() keeps of
  // it; the rest waits in the port, which holds the sender back.
  while (!lines_.hasLine() && lines_.held() <= kLongestLine && port_.available() > 0) {
    lines_.add(port_.take(kReadPiece));
    // The keyboard is owed a look for this read: the next line returned
    // takes it.
    linesSinceKeyLook_ = kLinesPerKeyLook;
  }
  return lines_.hasLine();
}

size_t LinkPort::discardReceived() {
  size_t dropped = lines_.held();
  lines_.clear();
  while (size_t waiting = port_.available()) dropped += port_.take(waiting).size();
  return dropped;
}

void endLink(LinkPort& link) {
  if (link.isOpen()) link.sendEndCommand();
  link.close();
}

void abortAndExit(LinkPort& link, int status, const std::string& given) {
  // The end of the keyboard input (a script, /dev/null) ends the program as
  // ESC does; said, so that a script's end is not taken for the operator's.
  bool inputEnded = status == 0 && link.console().stopStatus() == 0;
  std::string reason = given.empty() && inputEnded ? std::string(kKeyboardInputEnded) : given;
  if (link.trace != nullptr && !reason.empty()) link.trace->note(reason);
  link.console().flush();
  // Status 1 comes only from a port whose device has gone.
  std::string cause = status > 128  ? "stop signal " + std::to_string(status - 128)
                      : status == 1 ? "the port has gone"
                      : inputEnded  ? "the end of the keyboard input"
                                    : "ESC";
  noteAbort(link.trace, status, cause);
  endLink(link);
  link.console().clearScreen();
  throw ProgramExit{status, reason};
}
