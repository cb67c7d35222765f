#ifndef PLATFORM_WIN32_SERIAL_PORT_H_
#define PLATFORM_WIN32_SERIAL_PORT_H_

#include <windows.h>

#include <string>

#include "platform/hang_up_watch.h"
#include "platform/receive_buffer.h"
#include "platform/serial_port.h"

/// A serial port of a Windows PC: COM1 to COM256 (also written \\.\COMn), or
/// any \\.\ device name.
///
/// open() takes the port for this program alone (no sharing: Windows refuses
/// a second open), sets 2400 bit/s, 8N1, no flow control of any kind (no
/// RTS/CTS, DSR/DTR, XON/XOFF), DTR and RTS on as a Linux open leaves them,
/// no line-end translation, and reads the settings back; a device that does
/// not keep them is not used. Input waiting from before the open is dropped.
///
/// The port is opened for overlapped I/O, and a look that finds nothing new
/// leaves a watch behind that sets waitHandle()'s event when characters
/// arrive, so that a wait wakes on the port's data as on a key: a read of
/// its own (COMMTIMEOUTS MAXDWORD, 0, 0) that has not completed at once (as
/// under wine, where such a read waits for the first character), or else
/// WaitCommEvent(EV_RXCHAR) (as on Windows, where it returns at once with
/// what has arrived). The program's own calls never wait for characters.
///
/// Received characters move into the program's buffer whenever the program
/// looks (available()), up to kReadAhead waiting unread; beyond that the
/// driver's queue holds them until the program takes some.
///
/// A failure of ClearCommError() or ReadFile() (a USB adapter pulled out)
/// counts as a hang-up; a hang-up seen on every look for kVanishSeconds, with
/// no character in between, is taken for a device that has gone
/// (vanished()), as on Linux.
///
/// Writes never wait for room: writeSome() hands the driver at most what its
/// transmit queue has room for (a moment's wait at most) and the caller
/// looks again; a failed write counts as a hang-up. close() lets the queued output leave (at most
/// 1 s), then puts back the device's settings (DCB and COMMTIMEOUTS) from
/// before open().
class MachineSerialPort : public SerialPort {
 public:
  /// `program` is named in the remedies of open errors.
  explicit MachineSerialPort(std::string program = "linkfix");
  /// See ReceiveBuffer and HangUpWatch.
  static constexpr size_t kReadAhead = ReceiveBuffer::kReadAhead;
  static constexpr double kVanishSeconds = HangUpWatch::kVanishSeconds;

  ~MachineSerialPort() override;
  MachineSerialPort(const MachineSerialPort&) = delete;
  MachineSerialPort& operator=(const MachineSerialPort&) = delete;

  bool open(const std::string& device, std::string* err) override;
  void close() override;
  bool isOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }
  size_t available() override;
  std::string take(size_t max) override;
  size_t writeSome(std::string_view bytes) override;
  void discardUnsent() override;
  bool vanished(std::string* reason) const override;
  bool hungUp() const override { return isOpen() && hangUp_.hungUp(); }
  /// An event (a HANDLE) that is set when characters arrive, while the port
  /// is open, has not hung up, and its last look left a watch behind.
  intptr_t waitHandle() const override {
    return isOpen() && !hangUp_.hungUp() && watching() ? reinterpret_cast<intptr_t>(arrived_) : -1;
  }

 private:
  void noteHangUp(const char* call, unsigned long error);
  /// Takes what the read in flight has brought, if it has completed; false
  /// while it waits for characters (or has failed).
  bool collectRead();
  /// Starts a read of what has arrived; false when it failed.
  bool startRead();
  /// Leaves WaitCommEvent watching for the next character.
  void watchForCharacters();
  /// Ends the read and the event watch in flight (close()).
  void cancelWatches();
  bool watching() const { return reading_ || eventWatch_ || eventSet_; }

  std::string program_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  DCB savedState_ = {};
  COMMTIMEOUTS savedTimeouts_ = {};
  HANDLE arrived_ = nullptr;  ///< the watches' event, manual reset
  HANDLE written_ = nullptr;  ///< the writes' event, manual reset
  OVERLAPPED read_ = {};      ///< the read in flight
  bool reading_ = false;      ///< a read is in flight into readBuffer_
  char readBuffer_[4096];
  OVERLAPPED event_ = {};  ///< the WaitCommEvent in flight
  DWORD eventMask_ = 0;
  bool eventWatch_ = false;  ///< a WaitCommEvent is in flight
  bool eventSet_ = false;    ///< arrived_ set by the port itself: look again
  HangUpWatch hangUp_;
  ReceiveBuffer received_;
};

#endif  // PLATFORM_WIN32_SERIAL_PORT_H_
