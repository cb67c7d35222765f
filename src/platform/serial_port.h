#ifndef PLATFORM_SERIAL_PORT_H_
#define PLATFORM_SERIAL_PORT_H_

#include <cstddef>
#include <string>

/// The cable to the HP-71: 2400 bit/s, 8 data bits, no parity, 1 stop bit,
/// no flow control, every byte passed through as it is. PosixSerialPort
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
  /// Sends all of `bytes` on an open line (on a closed one, nothing). A line
  /// with nobody at the other end swallows them without complaint.
  virtual void write(const std::string& bytes) = 0;

  /// A descriptor to poll() for arriving characters; -1 when there is nothing
  /// to watch (closed, hung up, or no real device).
  virtual int pollFd() const = 0;

  /// Whether the last available() found the device hung up (the far end gone
  /// or silent on a dead line); it may answer again. Ports that cannot tell
  /// say false.
  virtual bool hungUp() const { return false; }

  /// Whether the device has gone for good (a USB adapter pulled out, the far
  /// end of a pseudo-terminal closed), as far as the last available() could
  /// tell: nothing can arrive on it any more. *reason then says what the
  /// device reported. Characters already received stay ready for take().
  virtual bool vanished(std::string* reason) const = 0;
};

#endif  // PLATFORM_SERIAL_PORT_H_
