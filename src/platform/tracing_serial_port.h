#ifndef PLATFORM_TRACING_SERIAL_PORT_H_
#define PLATFORM_TRACING_SERIAL_PORT_H_

#include <string>

#include "platform/serial_port.h"

class WireTrace;

/// A serial port whose traffic goes to a wire trace as well: the bytes
/// the port took (not those it had no room for), the bytes received (as
/// the program takes them; what still waits unread when the port is closed,
/// up to kTracedAtClose, is traced then), and notes of the port opened with
/// its settings, a port that cannot be opened, a line that has hung up (the
/// adapter pulled out, say), output dropped before it left, and the port
/// closed.
///
/// The trace reads nothing ahead of the program: the port below holds what
/// the program has not taken, exactly as without a trace, so a kill loses no
/// more of the stream and a sender is held back at the same point.
///
/// A partial line is written to the trace once it has been quiet, at the
/// next look at the port (the line exchange looks several times a second
/// while it waits); a wait sleeps on the port below itself (waitHandle() is
/// that port's), never delayed by the trace, so the trace does not change
/// the timing it records.
class TracingSerialPort : public SerialPort {
 public:
  /// The most waiting characters traced when the port is closed.
  static constexpr size_t kTracedAtClose = 64 * 1024;

  TracingSerialPort(SerialPort& port, WireTrace& trace) : port_(port), trace_(trace) {}

  bool open(const std::string& device, std::string* err) override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  size_t available() override;
  std::string take(size_t max) override;
  size_t writeSome(std::string_view bytes) override;
  void discardUnsent() override;
  bool vanished(std::string* reason) const override { return port_.vanished(reason); }
  bool hungUp() const override { return port_.hungUp(); }
  intptr_t waitHandle() const override { return port_.waitHandle(); }

 private:
  /// Notes a hang-up of the port below, or its end, once each.
  void noteHangUpChange();

  SerialPort& port_;
  WireTrace& trace_;
  std::string device_;
  bool hungUp_ = false;  ///< the hang-up has been noted
};

#endif  // PLATFORM_TRACING_SERIAL_PORT_H_
