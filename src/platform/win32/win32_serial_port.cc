#include <windows.h>

#include <algorithm>

#include "platform/fail.h"
#include "platform/machine_serial_port.h"
#include "platform/system_clock.h"
#include "platform/win32/win32_com_names.h"
#include "platform/win32/win32_serial_open_error.h"
#include "platform/win32/win32_text.h"

namespace {

/// The driver's queues, as large as the HP-71's longest burst needs.
const DWORD kQueueBytes = 20000;
/// The longest a write waits for the driver to take its bytes: a write never
/// waits for room, the caller does.
const DWORD kWriteSliceMs = 20;
/// How long close() lets the queued output leave ("7" CR LF takes 12.5 ms).
const double kDrainSeconds = 1.0;

void setLineSettings(DCB* dcb) {
  dcb->DCBlength = sizeof(DCB);
  dcb->BaudRate = CBR_2400;
  dcb->ByteSize = 8;
  dcb->Parity = NOPARITY;
  dcb->StopBits = ONESTOPBIT;
  dcb->fBinary = TRUE;
  dcb->fParity = FALSE;
  dcb->fOutxCtsFlow = FALSE;
  dcb->fOutxDsrFlow = FALSE;
  dcb->fDtrControl = DTR_CONTROL_ENABLE;
  dcb->fDsrSensitivity = FALSE;
  dcb->fTXContinueOnXoff = TRUE;
  dcb->fOutX = FALSE;
  dcb->fInX = FALSE;
  dcb->fErrorChar = FALSE;
  dcb->fNull = FALSE;
  dcb->fRtsControl = RTS_CONTROL_ENABLE;
  dcb->fAbortOnError = FALSE;
}

bool settingsKept(const DCB& d) {
  return d.BaudRate == CBR_2400 && d.ByteSize == 8 && d.Parity == NOPARITY &&
         d.StopBits == ONESTOPBIT && !d.fOutxCtsFlow && !d.fOutxDsrFlow && !d.fOutX && !d.fInX &&
         !d.fNull && !d.fErrorChar && d.fRtsControl != RTS_CONTROL_HANDSHAKE &&
         d.fDtrControl != DTR_CONTROL_HANDSHAKE;
}

void noteHangUp(HangUpWatch& watch, const char* call, unsigned long error) {
  watch.seen(monotonicSeconds(), "the device reports an error (" + std::string(call) + ": " +
                                     win32ErrorText(error) + ")");
}

}  // namespace

struct MachineSerialPort::Device {
  HANDLE handle = INVALID_HANDLE_VALUE;
  DCB savedState = {};
  COMMTIMEOUTS savedTimeouts = {};
  HANDLE arrived = nullptr;  ///< the watches' event, manual reset
  HANDLE written = nullptr;  ///< the writes' event, manual reset
  OVERLAPPED read = {};      ///< the read in flight
  bool reading = false;      ///< a read is in flight into readBuffer
  char readBuffer[4096];
  OVERLAPPED event = {};  ///< the WaitCommEvent in flight
  DWORD eventMask = 0;
  bool eventWatch = false;  ///< a WaitCommEvent is in flight
  bool eventSet = false;    ///< `arrived` set by the port itself: look again

  bool watching() const { return reading || eventWatch || eventSet; }
  /// Starts a read of what has arrived; false when it failed.
  bool startRead(HangUpWatch& hangUp);
  /// Takes what the read in flight has brought into `received`, if it has
  /// completed; false while it waits for characters (or has failed).
  bool collectRead(HangUpWatch& hangUp, ReceiveBuffer& received);
  /// Leaves WaitCommEvent watching for the next character.
  void watchForCharacters();
  /// Ends the read and the event watch in flight (close()).
  void cancelWatches();
};

MachineSerialPort::MachineSerialPort(std::string program) : program_(std::move(program)) {}

MachineSerialPort::~MachineSerialPort() { close(); }

bool MachineSerialPort::open(const std::string& device, std::string* err) {
  close();
  std::wstring path = widen(comDevicePath(device));
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return fail(err, win32SerialOpenError(device, error, win32ErrorText(error), program_));
  }
  DCB before = {};
  before.DCBlength = sizeof before;
  COMMTIMEOUTS timeoutsBefore = {};
  if (!GetCommState(h, &before) || !GetCommTimeouts(h, &timeoutsBefore)) {
    DWORD error = GetLastError();
    CloseHandle(h);
    // Whatever the call said, a handle without serial settings is no port.
    if (error != kWin32InvalidFunction && error != kWin32NotSupported)
      error = kWin32InvalidFunction;
    return fail(err, win32SerialOpenError(device, error, win32ErrorText(error), program_));
  }
  SetupComm(h, kQueueBytes, kQueueBytes);
  DCB dcb = before;
  setLineSettings(&dcb);
  // Reads return with what has arrived (at once on Windows; under wine a read
  // waits for the first character); a write returns with what the driver
  // took within a moment.
  COMMTIMEOUTS timeouts = {MAXDWORD, 0, 0, 0, kWriteSliceMs};
  DCB kept = {};
  kept.DCBlength = sizeof kept;
  bool set = SetCommState(h, &dcb) && SetCommTimeouts(h, &timeouts);
  HANDLE arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (arrived == nullptr || written == nullptr) {
    DWORD error = GetLastError();
    if (arrived != nullptr) CloseHandle(arrived);
    if (written != nullptr) CloseHandle(written);
    SetCommState(h, &before);
    SetCommTimeouts(h, &timeoutsBefore);
    CloseHandle(h);
    return fail(err, win32SerialOpenError(device, error, win32ErrorText(error), program_));
  }
  if (!set || !GetCommState(h, &kept) || !settingsKept(kept)) {
    CloseHandle(arrived);
    CloseHandle(written);
    SetCommState(h, &before);
    SetCommTimeouts(h, &timeoutsBefore);
    CloseHandle(h);
    return fail(err, "Cannot open " + device +
                         ": the device does not keep the settings\n2400 bit/s, 8 data bits, "
                         "no parity, 1 stop bit, no flow control.");
  }
  PurgeComm(h, PURGE_RXCLEAR | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_TXABORT);
  DWORD errors = 0;
  ClearCommError(h, &errors, nullptr);
  // Without the event mask a wait falls back to looks every few ms.
  SetCommMask(h, EV_RXCHAR);
  device_ = std::make_unique<Device>();
  device_->handle = h;
  device_->arrived = arrived;
  device_->written = written;
  device_->savedState = before;
  device_->savedTimeouts = timeoutsBefore;
  hangUp_.cleared();
  received_.clear();
  return true;
}

void MachineSerialPort::close() {
  if (device_ == nullptr) return;
  HANDLE h = device_->handle;
  // Let the last line (the end command) leave before the line is dropped.
  double until = monotonicSeconds() + kDrainSeconds;
  for (;;) {
    DWORD errors = 0;
    COMSTAT status = {};
    if (hangUp_.hungUp() || !ClearCommError(h, &errors, &status) || status.cbOutQue == 0) break;
    if (monotonicSeconds() >= until) {
      // What has not left by then never will while the far end takes
      // nothing: dropped, so that the close does not wait for it.
      PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
      break;
    }
    Sleep(2);
  }
  device_->cancelWatches();
  SetCommState(h, &device_->savedState);
  SetCommTimeouts(h, &device_->savedTimeouts);
  CloseHandle(h);
  CloseHandle(device_->arrived);
  CloseHandle(device_->written);
  device_.reset();
  hangUp_.cleared();
  received_.clear();
}

void MachineSerialPort::Device::cancelWatches() {
  if (!reading && !eventWatch) return;
  // Nothing may write into the port's buffers once it has gone.
  SetCommMask(handle, 0);  // ends a WaitCommEvent in flight
  CancelIo(handle);
  DWORD n = 0;
  if (reading) GetOverlappedResult(handle, &read, &n, TRUE);
  if (eventWatch) GetOverlappedResult(handle, &event, &n, TRUE);
  reading = eventWatch = eventSet = false;
}

bool MachineSerialPort::Device::startRead(HangUpWatch& hangUp) {
  read = OVERLAPPED();
  read.hEvent = arrived;
  if (!ReadFile(handle, readBuffer, sizeof readBuffer, nullptr, &read) &&
      GetLastError() != ERROR_IO_PENDING) {
    noteHangUp(hangUp, "ReadFile", GetLastError());
    return false;
  }
  reading = true;
  return true;
}

bool MachineSerialPort::Device::collectRead(HangUpWatch& hangUp, ReceiveBuffer& received) {
  DWORD got = 0;
  if (!GetOverlappedResult(handle, &read, &got, FALSE)) {
    DWORD error = GetLastError();
    if (error == ERROR_IO_INCOMPLETE) return false;  // it waits for characters
    reading = false;
    noteHangUp(hangUp, "ReadFile", error);
    return false;
  }
  reading = false;
  if (got > 0) {
    hangUp.cleared();
    received.append(readBuffer, got);
  }
  return true;
}

void MachineSerialPort::Device::watchForCharacters() {
  DWORD n = 0;
  if (eventWatch &&
      (GetOverlappedResult(handle, &event, &n, FALSE) || GetLastError() != ERROR_IO_INCOMPLETE))
    eventWatch = false;  // it has ended: a read since may have taken its character
  if (!eventWatch) {
    // Nothing else is in flight on the event now.
    ResetEvent(arrived);
    event = OVERLAPPED();
    event.hEvent = arrived;
    eventMask = 0;
    if (WaitCommEvent(handle, &eventMask, &event)) {
      eventSet = true;  // a character came already
      SetEvent(arrived);
      return;
    }
    if (GetLastError() != ERROR_IO_PENDING) return;  // nothing to watch: looks every few ms
    eventWatch = true;
  }
  // A character that came between the read and the watch sets no event.
  DWORD errors = 0;
  COMSTAT status = {};
  if (ClearCommError(handle, &errors, &status) && status.cbInQue > 0) {
    eventSet = true;
    SetEvent(arrived);
  }
}

size_t MachineSerialPort::available() {
  if (device_ == nullptr) return received_.waiting();
  Device& d = *device_;
  d.eventSet = false;
  DWORD errors = 0;
  COMSTAT status = {};
  if (!ClearCommError(d.handle, &errors, &status)) {
    noteHangUp(hangUp_, "ClearCommError", GetLastError());
    return received_.waiting();
  }
  // Read even when the queue is empty: a line that has gone is told by the
  // read on some drivers (and by wine on a pseudo-terminal).
  while (received_.hasRoom()) {
    if (!d.reading && !d.startRead(hangUp_)) break;
    size_t before = received_.waiting();
    if (!d.collectRead(hangUp_, received_)) break;  // it waits for characters, or failed
    if (received_.waiting() == before) {
      d.watchForCharacters();  // nothing had arrived
      break;
    }
  }
  return received_.waiting();
}

intptr_t MachineSerialPort::waitHandle() const {
  return device_ != nullptr && !hangUp_.hungUp() && device_->watching()
             ? reinterpret_cast<intptr_t>(device_->arrived)
             : -1;
}

size_t MachineSerialPort::writeSome(std::string_view bytes) {
  if (device_ == nullptr || bytes.empty()) return 0;
  HANDLE h = device_->handle;
  // No more than the transmit queue has room for, so that the driver takes
  // it at once.
  DWORD errors = 0;
  COMSTAT status = {};
  if (!ClearCommError(h, &errors, &status)) {
    noteHangUp(hangUp_, "ClearCommError", GetLastError());
    return 0;
  }
  size_t room = status.cbOutQue < kQueueBytes ? kQueueBytes - status.cbOutQue : 0;
  DWORD chunk = static_cast<DWORD>(std::min(std::min(bytes.size(), room), size_t{4096}));
  if (chunk == 0) return 0;
  OVERLAPPED write = {};
  write.hEvent = device_->written;
  DWORD written = 0;
  // A write that times out has still sent what it reports.
  bool done =
      WriteFile(h, bytes.data(), chunk, nullptr, &write) || GetLastError() == ERROR_IO_PENDING;
  if (!done ||
      (!GetOverlappedResult(h, &write, &written, TRUE) && GetLastError() != ERROR_TIMEOUT)) {
    noteHangUp(hangUp_, "WriteFile", GetLastError());
    return 0;
  }
  if (written > 0) hangUp_.cleared();
  return written;
}

void MachineSerialPort::discardUnsent() {
  if (device_ != nullptr) PurgeComm(device_->handle, PURGE_TXCLEAR | PURGE_TXABORT);
}
