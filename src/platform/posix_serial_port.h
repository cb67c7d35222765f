#ifndef PLATFORM_POSIX_SERIAL_PORT_H_
#define PLATFORM_POSIX_SERIAL_PORT_H_

#include <termios.h>

#include <string>

#include "platform/serial_port.h"

/// A serial device of this machine (or a pseudo-terminal standing for one).
///
/// open() does not make the device the controlling terminal and does not wait
/// for DCD (non-blocking open, CLOCAL). The line is the program's alone: an
/// flock() and TIOCEXCL are held until close(), so a second program (root
/// included, through the lock) cannot share it. The settings (raw 2400 bit/s,
/// 8N1, no RTS/CTS or XON/XOFF, no line-end translation) are read back after
/// they are set; a device that does not keep them is not used. Input waiting
/// in the device from before the open is discarded.
///
/// Received characters are moved into the program's buffer whenever the
/// program looks (available()); that buffer grows as needed, so nothing is
/// lost however far the program falls behind. When the other end hangs up
/// (read gives end of file or EIO) pollFd() is -1 until characters arrive
/// again, which later available() calls look for.
///
/// The device's settings from before open() are put back by close() (and so
/// when the program ends), after the queued output has left.
///
/// Writes complete whole; a line on which nothing moves for 5 s (no one
/// drains it) gives up the rest, and write errors are not reported.
class PosixSerialPort : public SerialPort {
 public:
  /// `program` is named in the remedies of open errors ("See linkfix
  /// --list-ports.").
  explicit PosixSerialPort(std::string program = "linkfix");
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  bool open(const std::string& device, std::string* err) override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0; }
  size_t available() override;
  std::string take(size_t max) override;
  void write(const std::string& bytes) override;
  int pollFd() const override { return hungUp_ ? -1 : fd_; }

 private:
  std::string program_;
  int fd_ = -1;
  bool hungUp_ = false;
  termios saved_ = {};    ///< the device's settings before open()
  std::string received_;  ///< received characters from `head_` on
  size_t head_ = 0;
};

#endif  // PLATFORM_POSIX_SERIAL_PORT_H_
