#include "link/link_port.h"

#include "link/program_exit.h"
#include "platform/console.h"
#include "platform/serial_port.h"
#include "platform/wire_trace.h"

LinkPort::LinkPort(SerialPort& port, Console& console, PortDevices devices)
    : port_(port), console_(console), devices_(std::move(devices)) {}

const std::string& LinkPort::device() const {
  return portName_ == "com1" ? devices_.com1 : devices_.com2;
}

bool LinkPort::open(std::string* err) {
  pending_.clear();
  return port_.open(device(), err);
}

void LinkPort::close() { port_.close(); }

bool LinkPort::isOpen() const { return port_.isOpen(); }

bool LinkPort::switchPort(std::string* err) {
  close();
  portName_ = portName_ == "com1" ? "com2" : "com1";
  return open(err);
}

void LinkPort::sendLine(const std::string& text) { port_.write(text + "\r\n"); }

void LinkPort::sendLineExtraCr(const std::string& text) { port_.write(text + "\r\n\r"); }

void LinkPort::sendRaw(const std::string& text) { port_.write(text); }

std::string LinkPort::receiveLine() {
  for (;;) {
    // Take what has arrived, up to and including the first CR LF.
    size_t end = pending_.find("\r\n");
    while (end == std::string::npos && port_.available() > 0) {
      size_t from = pending_.empty() ? 0 : pending_.size() - 1;
      pending_ += port_.take(4096);
      end = pending_.find("\r\n", from);
    }
    // The keyboard is looked at once for every line, so that ESC and a stop
    // signal are noticed at once even while the HP-71 streams.
    Key key = console_.takeKey();
    if (key == std::string(1, kEsc)) abortAndExit(*this, 0);
    if (console_.stopStatus() > 0) abortAndExit(*this, console_.stopStatus());
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 2);
      return line;
    }
    if (key.empty() && !console_.waitForKeyOrPort(&port_))
      abortAndExit(*this, console_.stopStatus());
  }
}

bool LinkPort::lineReady() {
  size_t end = pending_.find("\r\n");
  while (end == std::string::npos && port_.available() > 0) {
    size_t from = pending_.empty() ? 0 : pending_.size() - 1;
    pending_ += port_.take(4096);
    end = pending_.find("\r\n", from);
  }
  return end != std::string::npos;
}

size_t LinkPort::discardReceived() {
  size_t dropped = pending_.size();
  pending_.clear();
  while (size_t waiting = port_.available()) dropped += port_.take(waiting).size();
  return dropped;
}

void endLink(LinkPort& link) {
  if (link.isOpen()) link.sendLine("7");
  link.close();
}

void abortAndExit(LinkPort& link, int status) {
  link.console().flush();
  noteAbort(link.trace, status);
  endLink(link);
  link.console().clearScreen();
  throw ProgramExit{status};
}
