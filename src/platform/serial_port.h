#ifndef PLATFORM_SERIAL_PORT_H_
#define PLATFORM_SERIAL_PORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The cable to the HP-71: 2400 bit/s, 8 data bits, no parity, 1 stop bit,
/// no flow control, every byte passed through as it is. MachineSerialPort
/// drives a device of this machine; in tests a double plays the far end.
struct SerialPort {
  virtual ~SerialPort() {}

  /// Opens `device`. On failure false, with the reason to show the operator
  /// in *err (the device, the system's reason, the usual remedy).
  virtual bool open(const std::string& device, std::string* err) = 0;
  /// Lets go of the line; harmless when it is not open.
  virtual void close() = 0;
  /// Whether open() succeeded and close() has not been called since.
  virtual bool isOpen() const = 0;

  /// How many received characters are ready for take(), after collecting
  /// whatever has newly arrived; returns at once.
  virtual size_t available() = 0;
  /// Removes and returns at most `max` ready characters, in arrival order.
  virtual std::string take(size_t max) = 0;
  /// Hands the line as many of `bytes`, from the first, as its output queue
  /// takes now, never waiting, and returns how many: fewer than all (0 too)
  /// when the queue is full, 0 on a closed line. A write that fails counts
  /// as a hang-up (see vanished()). A line with nobody at the other end may
  /// take bytes without complaint and lose them.
  virtual size_t writeSome(std::string_view bytes) = 0;
  /// Drops whatever was handed to the line and has not left yet, so that
  /// the next bytes written go out first.
  virtual void discardUnsent() = 0;

  /// Whether the last available() found the device hung up (the far end gone
  /// or silent on a dead line); it may answer again. Ports that cannot tell
  /// say false.
  virtual bool hungUp() const { return false; }

  /// Whether the device has gone for good (a USB adapter pulled out, the far
  /// end of a pseudo-terminal closed), as far as the last available() or
  /// writeSome() could tell: nothing can cross it any more. *reason then
  /// says what the device reported. Characters already received stay ready
  /// for take().
  virtual bool vanished(std::string* reason) const = 0;
  /// What a wait for this port watches, in the system's own terms: on POSIX
  /// the descriptor to poll() for arriving characters (POLLIN) and for room
  /// in the output queue (POLLOUT), on Windows an event (a HANDLE) that is
  /// set when characters arrive, valid after a look that found none. -1 while
  /// there is nothing to watch (closed, hung up, or a port that only
  /// available() can tell about): the wait then looks at the port again
  /// after a while. A port standing in front of another passes this on.
  virtual intptr_t waitHandle() const { return -1; }
};

#endif  // PLATFORM_SERIAL_PORT_H_
