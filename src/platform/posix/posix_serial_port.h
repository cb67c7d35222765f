#ifndef PLATFORM_POSIX_SERIAL_PORT_H_
#define PLATFORM_POSIX_SERIAL_PORT_H_

#include <termios.h>

#include <string>

#include "platform/hang_up_watch.h"
#include "platform/receive_buffer.h"
#include "platform/serial_port.h"

/// A serial device of this machine (or a pseudo-terminal standing for one).
///
/// open() does not make the device the controlling terminal and does not wait
/// for DCD (non-blocking open, CLOCAL). The line is the program's alone: an
/// flock() and TIOCEXCL are held until close(), so a second program (root
/// included, through the lock) cannot share it. The settings (raw 2400 bit/s,
/// 8N1, no RTS/CTS or XON/XOFF, no line-end translation) are read back after
/// they are set; a device that does not keep them is not used. The settings
/// go on at once after the open and the lock, and then input waiting in the
/// device and output not yet sent (a device at the kernel's default settings
/// echoes what arrives until then) are discarded.
///
/// Received characters are moved into the program's buffer whenever the
/// program looks (available()), until kReadAhead of them wait there unread:
/// then the device is left alone until the program has taken some, so a far
/// end faster than the program is held back by the line itself and nothing
/// received is ever dropped.
///
/// When the other end hangs up (read gives end of file or an error) hungUp()
/// holds and pollFd() is -1 until characters arrive again, which later available() calls look
/// for. A hang-up seen on every look for kVanishSeconds, with no character
/// in between, is taken for a device that has gone (vanished()): a pulled USB
/// adapter or a closed pseudo-terminal never comes back on the same
/// descriptor, while a single odd report from a driver does not end a
/// session.
///
/// close() (and so the end of the program) lets the queued output leave, then
/// puts back the device's settings from before open() with its echo off
/// (settingsPutBack()): a device left echoing would send back to the HP-71
/// whatever arrives before the next program's open has made it raw.
///
/// Writes never wait: writeSome() hands the device what its output queue
/// takes now, and the caller waits for room (PosixConsole pairs
/// the keyboard and this port's descriptor in one wait). A write error counts
/// as a hang-up, as a failed read does.
class MachineSerialPort : public SerialPort {
 public:
  /// `program` is named in the remedies of open errors ("See linkfix
  /// --list-ports.").
  explicit MachineSerialPort(std::string program = "linkfix");
  /// See ReceiveBuffer and HangUpWatch.
  static constexpr size_t kReadAhead = ReceiveBuffer::kReadAhead;
  static constexpr double kVanishSeconds = HangUpWatch::kVanishSeconds;

  ~MachineSerialPort() override;
  MachineSerialPort(const MachineSerialPort&) = delete;
  MachineSerialPort& operator=(const MachineSerialPort&) = delete;

  bool open(const std::string& device, std::string* err) override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0; }
  size_t available() override;
  std::string take(size_t max) override;
  size_t writeSome(std::string_view bytes) override;
  void discardUnsent() override;
  bool hungUp() const override { return fd_ >= 0 && hangUp_.hungUp(); }
  /// The descriptor to poll() for arriving characters (POLLIN) and for room
  /// in the output queue (POLLOUT); -1 when there is nothing to watch
  /// (closed or hung up): then look again after a while.
  int pollFd() const { return hangUp_.hungUp() ? -1 : fd_; }
  /// pollFd().
  intptr_t waitHandle() const override { return pollFd(); }
  bool vanished(std::string* reason) const override;

  /// How many bytes the receive buffer has room for: at most about twice
  /// kReadAhead, whatever the far end sends.
  size_t bufferCapacity() const { return received_.capacity(); }

 private:
  /// Notes that the device has hung up, with the errno of the failed call
  /// (0: a read found the end of the file).
  void noteHangUp(int error, bool writing);

  std::string program_;
  int fd_ = -1;
  HangUpWatch hangUp_;
  termios saved_ = {};  ///< the device's settings before open()
  ReceiveBuffer received_;
};

/// The settings close() puts back for a device found with `before`: those
/// settings with every kind of local echo off.
termios settingsPutBack(const termios& before);

#endif  // PLATFORM_POSIX_SERIAL_PORT_H_
