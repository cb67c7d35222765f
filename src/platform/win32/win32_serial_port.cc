#include "platform/win32/win32_serial_port.h"

#include <algorithm>

#include "platform/fail.h"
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

}  // namespace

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
  handle_ = h;
  arrived_ = arrived;
  written_ = written;
  reading_ = eventWatch_ = eventSet_ = false;
  savedState_ = before;
  savedTimeouts_ = timeoutsBefore;
  hangUp_.cleared();
  received_.clear();
  return true;
}

void MachineSerialPort::close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  // Let the last line (the end command) leave before the line is dropped.
  double until = monotonicSeconds() + kDrainSeconds;
  for (;;) {
    DWORD errors = 0;
    COMSTAT status = {};
    if (hangUp_.hungUp() || !ClearCommError(handle_, &errors, &status) || status.cbOutQue == 0 ||
        monotonicSeconds() >= until)
      break;
    Sleep(2);
  }
  cancelWatches();
  SetCommState(handle_, &savedState_);
  SetCommTimeouts(handle_, &savedTimeouts_);
  CloseHandle(handle_);
  CloseHandle(arrived_);
  CloseHandle(written_);
  handle_ = INVALID_HANDLE_VALUE;
  arrived_ = written_ = nullptr;
  hangUp_.cleared();
  received_.clear();
}

void MachineSerialPort::noteHangUp(const char* call, unsigned long error) {
  hangUp_.seen(monotonicSeconds(), "the device reports an error (" + std::string(call) + ": " +
                                       win32ErrorText(error) + ")");
}

void MachineSerialPort::cancelWatches() {
  if (!reading_ && !eventWatch_) return;
  // Nothing may write into the port's buffers once it has gone.
  SetCommMask(handle_, 0);  // ends a WaitCommEvent in flight
  CancelIo(handle_);
  DWORD n = 0;
  if (reading_) GetOverlappedResult(handle_, &read_, &n, TRUE);
  if (eventWatch_) GetOverlappedResult(handle_, &event_, &n, TRUE);
  reading_ = eventWatch_ = eventSet_ = false;
}

bool MachineSerialPort::startRead() {
  read_ = OVERLAPPED();
  read_.hEvent = arrived_;
  if (!ReadFile(handle_, readBuffer_, sizeof readBuffer_, nullptr, &read_) &&
      GetLastError() != ERROR_IO_PENDING) {
    noteHangUp("ReadFile", GetLastError());
    return false;
  }
  reading_ = true;
  return true;
}

bool MachineSerialPort::collectRead() {
  DWORD got = 0;
  if (!GetOverlappedResult(handle_, &read_, &got, FALSE)) {
    DWORD error = GetLastError();
    if (error == ERROR_IO_INCOMPLETE) return false;  // it waits for characters
    reading_ = false;
    noteHangUp("ReadFile", error);
    return false;
  }
  reading_ = false;
  if (got > 0) {
    hangUp_.cleared();
    received_.append(readBuffer_, got);
  }
  return true;
}

void MachineSerialPort::watchForCharacters() {
  DWORD n = 0;
  if (eventWatch_ &&
      (GetOverlappedResult(handle_, &event_, &n, FALSE) || GetLastError() != ERROR_IO_INCOMPLETE))
    eventWatch_ = false;  // it has ended: a read since may have taken its character
  if (!eventWatch_) {
    // Nothing else is in flight on the event now.
    ResetEvent(arrived_);
    event_ = OVERLAPPED();
    event_.hEvent = arrived_;
    eventMask_ = 0;
    if (WaitCommEvent(handle_, &eventMask_, &event_)) {
      eventSet_ = true;  // a character came already
      SetEvent(arrived_);
      return;
    }
    if (GetLastError() != ERROR_IO_PENDING) return;  // nothing to watch: looks every few ms
    eventWatch_ = true;
  }
  // A character that came between the read and the watch sets no event.
  DWORD errors = 0;
  COMSTAT status = {};
  if (ClearCommError(handle_, &errors, &status) && status.cbInQue > 0) {
    eventSet_ = true;
    SetEvent(arrived_);
  }
}

size_t MachineSerialPort::available() {
  if (handle_ == INVALID_HANDLE_VALUE) return received_.waiting();
  eventSet_ = false;
  DWORD errors = 0;
  COMSTAT status = {};
  if (!ClearCommError(handle_, &errors, &status)) {
    noteHangUp("ClearCommError", GetLastError());
    return received_.waiting();
  }
  // Read even when the queue is empty: a line that has gone is told by the
  // read on some drivers (and by wine on a pseudo-terminal).
  while (received_.hasRoom()) {
    if (!reading_ && !startRead()) break;
    size_t before = received_.waiting();
    if (!collectRead()) break;  // the read waits for characters, or failed
    if (received_.waiting() == before) {
      watchForCharacters();  // nothing had arrived
      break;
    }
  }
  return received_.waiting();
}

bool MachineSerialPort::vanished(std::string* reason) const {
  return handle_ != INVALID_HANDLE_VALUE && hangUp_.vanished(reason);
}

std::string MachineSerialPort::take(size_t max) { return received_.take(max); }

size_t MachineSerialPort::writeSome(std::string_view bytes) {
  if (handle_ == INVALID_HANDLE_VALUE || bytes.empty()) return 0;
  // No more than the transmit queue has room for, so that the driver takes
  // it at once.
  DWORD errors = 0;
  COMSTAT status = {};
  if (!ClearCommError(handle_, &errors, &status)) {
    noteHangUp("ClearCommError", GetLastError());
    return 0;
  }
  size_t room = status.cbOutQue < kQueueBytes ? kQueueBytes - status.cbOutQue : 0;
  DWORD chunk = static_cast<DWORD>(std::min(std::min(bytes.size(), room), size_t{4096}));
  if (chunk == 0) return 0;
  OVERLAPPED write = {};
  write.hEvent = written_;
  DWORD written = 0;
  // A write that times out has still sent what it reports.
  bool done = WriteFile(handle_, bytes.data(), chunk, nullptr, &write) ||
              GetLastError() == ERROR_IO_PENDING;
  if (!done ||
      (!GetOverlappedResult(handle_, &write, &written, TRUE) && GetLastError() != ERROR_TIMEOUT)) {
    noteHangUp("WriteFile", GetLastError());
    return 0;
  }
  if (written > 0) hangUp_.cleared();
  return written;
}

void MachineSerialPort::discardUnsent() {
  if (handle_ != INVALID_HANDLE_VALUE) PurgeComm(handle_, PURGE_TXCLEAR | PURGE_TXABORT);
}
