#include "platform/tracing_serial_port.h"

#include "platform/fail.h"
#include "platform/wire_trace.h"

bool TracingSerialPort::open(const std::string& device, std::string* err) {
  received_.clear();
  hungUp_ = false;
  std::string reason;
  if (!port_.open(device, &reason)) {
    trace_.note(reason);
    return fail(err, reason);
  }
  device_ = device;
  trace_.note("opened " + device +
              ": 2400 bit/s, 8 data bits, no parity, 1 stop bit, no flow control");
  return true;
}

void TracingSerialPort::close() {
  bool wasOpen = port_.isOpen();
  port_.close();
  received_.clear();
  if (wasOpen) trace_.note("closed " + device_);
}

namespace {

/// How many traced characters may wait here unread before the port below is
/// left to hold the rest (and so to hold back the far end).
const size_t kTracedAhead = 1 << 20;

}  // namespace

size_t TracingSerialPort::available() {
  size_t waiting = port_.available();
  if (waiting > 0 && received_.size() < kTracedAhead) {
    std::string bytes = port_.take(waiting);
    trace_.record(TraceKind::FromHp71, bytes);
    received_ += bytes;
  }
  noteHangUpChange();
  trace_.flushIfQuiet();
  return received_.size();
}

void TracingSerialPort::noteHangUpChange() {
  bool hungUp = port_.isOpen() && port_.pollFd() < 0;
  if (hungUp && !hungUp_)
    trace_.note(device_ + " has hung up: the device is gone or nothing answers on it");
  if (!hungUp && hungUp_ && port_.isOpen()) trace_.note(device_ + " answers again");
  hungUp_ = hungUp;
}

std::string TracingSerialPort::take(size_t max) {
  std::string out = received_.substr(0, max);
  received_.erase(0, out.size());
  return out;
}

size_t TracingSerialPort::writeSome(std::string_view bytes) {
  size_t taken = port_.writeSome(bytes);
  if (taken > 0) trace_.record(TraceKind::ToHp71, std::string(bytes.substr(0, taken)));
  noteHangUpChange();
  return taken;
}

void TracingSerialPort::discardUnsent() {
  if (port_.isOpen()) trace_.note("output not yet gone out to the HP-71 dropped");
  port_.discardUnsent();
}

int TracingSerialPort::pollFd() const { return port_.pollFd(); }
