#ifndef PLATFORM_MACHINE_SERIAL_PORT_H_
#define PLATFORM_MACHINE_SERIAL_PORT_H_

#include <memory>
#include <string>

#include "platform/hang_up_watch.h"
#include "platform/receive_buffer.h"
#include "platform/serial_port.h"

/// A serial port of this machine: on Linux a serial device (or a
/// pseudo-terminal standing for one), on Windows COM1 to COM256 (also written
/// \\.\COMn) or any \\.\ device name. The implementation is the system's
/// (posix/posix_serial_port.cc, win32/win32_serial_port.cc).
///
/// open() takes the line for this program alone until close(): on Linux an
/// flock() and TIOCEXCL (a second program, root included through the lock,
/// cannot share it), on Windows an open without sharing. It sets 2400 bit/s,
/// 8N1, no flow control of any kind, no line-end translation, and reads the
/// settings back: a device that does not keep them is not used. Input
/// waiting from before the open, and output not yet sent, are dropped. On
/// Linux the open does not make the device the controlling terminal and does
/// not wait for DCD (non-blocking open, CLOCAL), and the settings go on at
/// once after the lock: a device at the kernel's default settings echoes
/// what arrives until then. On Windows DTR and RTS are on, as a Linux open
/// leaves them.
///
/// Received characters move into the program's buffer whenever the program
/// looks (available()), until kReadAhead of them wait there unread: then the
/// device is left alone until the program has taken some, so a far end
/// faster than the program is held back by the line itself and nothing
/// received is ever dropped.
///
/// What a wait watches (waitHandle()): on Linux the descriptor to poll() for
/// arriving characters and for room; on Windows an event that is set when
/// characters arrive. The Windows port is opened for overlapped I/O, and a
/// look that finds nothing new leaves a watch behind: a read of its own
/// (COMMTIMEOUTS MAXDWORD, 0, 0) that has not completed at once (as under
/// wine, where such a read waits for the first character), or else
/// WaitCommEvent(EV_RXCHAR) (as on Windows, where it returns at once with
/// what has arrived). The program's own calls never wait for characters.
///
/// When the other end hangs up (on Linux a read that gives end of file or an
/// error; on Windows a failure of ClearCommError() or ReadFile(), a USB
/// adapter pulled out) hungUp() holds and waitHandle() is -1 until
/// characters arrive again, which later available() calls look for. A
/// hang-up seen on every look for kVanishSeconds, with no character in
/// between, is taken for a device that has gone (vanished()): a pulled USB
/// adapter or a closed pseudo-terminal never comes back on the same handle,
/// while a single odd report from a driver does not end a session.
///
/// Writes never wait: writeSome() hands the device what its output queue
/// takes now (on Windows at most what the transmit queue has room for, a
/// moment's wait at most), and the caller waits for room. A failed write
/// counts as a hang-up, as a failed read does.
///
/// close() (and so the end of the program) lets the queued output leave (at
/// most 1 s; what has not left by then is dropped, as a driver would hold the
/// close for it), then puts back the device's settings from before open(); on
/// Linux with its echo off (settingsPutBack() in posix/posix_serial_port.h):
/// a device left echoing would send back to the HP-71 whatever arrives
/// before the next program's open has made it raw.
class MachineSerialPort : public SerialPort {
 public:
  /// See ReceiveBuffer and HangUpWatch.
  static constexpr size_t kReadAhead = ReceiveBuffer::kReadAhead;
  static constexpr double kVanishSeconds = HangUpWatch::kVanishSeconds;

  /// `program` is named in the remedies of open errors ("See linkfix
  /// --list-ports.").
  explicit MachineSerialPort(std::string program = "linkfix");
  ~MachineSerialPort() override;
  MachineSerialPort(const MachineSerialPort&) = delete;
  MachineSerialPort& operator=(const MachineSerialPort&) = delete;

  bool open(const std::string& device, std::string* err) override;
  void close() override;
  bool isOpen() const override { return device_ != nullptr; }
  size_t available() override;
  std::string take(size_t max) override { return received_.take(max); }
  size_t writeSome(std::string_view bytes) override;
  void discardUnsent() override;
  bool hungUp() const override { return isOpen() && hangUp_.hungUp(); }
  bool vanished(std::string* reason) const override { return isOpen() && hangUp_.vanished(reason); }
  /// -1 when closed or hung up, and on Windows also while no watch is left
  /// (the receive buffer is full): then look again after a while.
  intptr_t waitHandle() const override;

  /// How many bytes the receive buffer has room for: at most about twice
  /// kReadAhead, whatever the far end sends.
  size_t bufferCapacity() const { return received_.capacity(); }

 private:
  /// The system's part of an open port: its handle, the device's settings
  /// from before open(), and on Windows the watches in flight.
  struct Device;

  std::string program_;
  HangUpWatch hangUp_;
  ReceiveBuffer received_;
  std::unique_ptr<Device> device_;  ///< while open
};

#endif  // PLATFORM_MACHINE_SERIAL_PORT_H_
