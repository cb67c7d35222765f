/*
 * Stands between the program and the port below: what that port delivers or accepts goes on to the
 * wire trace, and its answers go back to the caller unchanged. hungUp_ holds the line state last
 * noted, so that looking at the port or writing to it notes a change once rather than at every
 * call.
 */
#include "platform/tracing_serial_port.h"

#include <algorithm>

#include "platform/fail.h"
#include "platform/wire_trace.h"

bool TracingSerialPort::open(const std::string& device, std::string* err) {
  hungUp_ = false;
  std::string reason;
  if (!port_.open(device, &reason)) {
    // Kept in a local string, so the trace has the reason even when the caller passes a null err.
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
  if (wasOpen) {
    // What the HP-71 said last, though the program never took it.
    size_t waiting = port_.available();
    if (waiting > 0)
      trace_.record(TraceKind::FromHp71, port_.take(std::min(waiting, kTracedAtClose)));
  }
  port_.close();
  if (wasOpen) trace_.note("closed " + device_);
}

size_t TracingSerialPort::available() {
  size_t waiting = port_.available();
  noteHangUpChange();
  trace_.flushIfQuiet();
  return waiting;
}

void TracingSerialPort::noteHangUpChange() {
  bool hungUp = port_.isOpen() && port_.hungUp();
  if (hungUp && !hungUp_)
    trace_.note(device_ + " has hung up: the device is gone or nothing answers on it");
  // A closed port counts as not hung up, so isOpen() is asked again here: closing is not an answer
  // from the line.
  if (!hungUp && hungUp_ && port_.isOpen()) trace_.note(device_ + " answers again");
  hungUp_ = hungUp;
}

std::string TracingSerialPort::take(size_t max) {
  std::string bytes = port_.take(max);
  trace_.record(TraceKind::FromHp71, bytes);
  return bytes;
}

size_t TracingSerialPort::writeSome(std::string_view bytes) {
  size_t taken = port_.writeSome(bytes);
  // Of 1000 bytes offered and 400 taken, the first 400 are traced; the rest is traced when offered
  // again and taken.
  if (taken > 0) trace_.record(TraceKind::ToHp71, std::string(bytes.substr(0, taken)));
  noteHangUpChange();
  return taken;
}

void TracingSerialPort::discardUnsent() {
  if (port_.isOpen()) trace_.note("output not yet gone out to the HP-71 dropped");
  port_.discardUnsent();
}
