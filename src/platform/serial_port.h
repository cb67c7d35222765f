#ifndef PLATFORM_SERIAL_PORT_H_
#define PLATFORM_SERIAL_PORT_H_

#include <cstddef>
#include <string>

/// One serial line to the HP-71: raw 2400 bit/s, 8N1, no flow control and no
/// line-end translation. Abstract so it can be mocked out for tests.
struct SerialPort {
  virtual ~SerialPort() {}

  /// Opens `device`. Returns "" on success, otherwise the reason to show the
  /// operator (the device, the system's reason, the usual remedy).
  virtual std::string open(const std::string& device) = 0;
  /// Closes the line; closing a line that is not open is no error.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  /// Moves whatever the device has received into the program's buffer and
  /// returns how many received characters are waiting there. Never blocks.
  virtual size_t available() = 0;
  /// Takes up to `max` waiting characters, oldest first.
  virtual std::string take(size_t max) = 0;
  /// Writes every byte (nothing when the line is not open). Write failures of
  /// a line nobody listens on are not reported.
  virtual void write(const std::string& bytes) = 0;

  /// A descriptor that poll() reports readable when characters arrive, or -1
  /// when there is none to watch (not open, hung up, or a test double).
  virtual int pollFd() const = 0;
};

#endif  // PLATFORM_SERIAL_PORT_H_
