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

Win32SerialPort::Win32SerialPort(std::string program) : program_(std::move(program)) {}

Win32SerialPort::~Win32SerialPort() { close(); }

bool Win32SerialPort::open(const std::string& device, std::string* err) {
  close();
  std::wstring path = widen(comDevicePath(device));
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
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
  // Reads return at once with what has arrived; a write returns with what
  // the driver took within a moment.
  COMMTIMEOUTS timeouts = {MAXDWORD, 0, 0, 0, kWriteSliceMs};
  DCB kept = {};
  kept.DCBlength = sizeof kept;
  bool set = SetCommState(h, &dcb) && SetCommTimeouts(h, &timeouts);
  if (!set || !GetCommState(h, &kept) || !settingsKept(kept)) {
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
  handle_ = h;
  savedState_ = before;
  savedTimeouts_ = timeoutsBefore;
  hangUp_.cleared();
  received_.clear();
  return true;
}

void Win32SerialPort::close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  // Let the last line (the end command) leave before the line is dropped.
  double until = monotonicSeconds() + kDrainSeconds;
  for (;;) {
    DWORD errors = 0;
    COMSTAT status = {};
    if (hangUp_.hungUp() || !ClearCommError(handle_, &errors, &status) || status.cbOutQue == 0)
      break;
    if (monotonicSeconds() >= until) {
      // What has not left by then never will while the far end takes
      // nothing: dropped, so that the close does not wait for it.
      PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
      break;
    }
    Sleep(2);
  }
  SetCommState(handle_, &savedState_);
  SetCommTimeouts(handle_, &savedTimeouts_);
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  hangUp_.cleared();
  received_.clear();
}

void Win32SerialPort::noteHangUp(const char* call, unsigned long error) {
  hangUp_.seen(monotonicSeconds(), "the device reports an error (" + std::string(call) + ": " +
                                       win32ErrorText(error) + ")");
}

size_t Win32SerialPort::available() {
  if (handle_ != INVALID_HANDLE_VALUE) {
    char buf[4096];
    while (received_.hasRoom()) {
      DWORD errors = 0;
      COMSTAT status = {};
      if (!ClearCommError(handle_, &errors, &status)) {
        noteHangUp("ClearCommError", GetLastError());
        break;
      }
      // Read even when the queue is empty: a line that has gone is told by
      // the read on some drivers (and by wine on a pseudo-terminal).
      DWORD got = 0;
      if (!ReadFile(handle_, buf, sizeof buf, &got, nullptr)) {
        noteHangUp("ReadFile", GetLastError());
        break;
      }
      if (got == 0) break;
      hangUp_.cleared();
      received_.append(buf, got);
      if (status.cbInQue <= got) break;  // nothing more had arrived
    }
  }
  return received_.waiting();
}

bool Win32SerialPort::vanished(std::string* reason) const {
  return handle_ != INVALID_HANDLE_VALUE && hangUp_.vanished(reason);
}

std::string Win32SerialPort::take(size_t max) { return received_.take(max); }

size_t Win32SerialPort::writeSome(std::string_view bytes) {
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
  DWORD written = 0;
  // A write that times out has still sent what it reports.
  if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) &&
      GetLastError() != ERROR_TIMEOUT) {
    noteHangUp("WriteFile", GetLastError());
    return 0;
  }
  if (written > 0) hangUp_.cleared();
  return written;
}

void Win32SerialPort::discardUnsent() {
  if (handle_ != INVALID_HANDLE_VALUE) PurgeComm(handle_, PURGE_TXCLEAR | PURGE_TXABORT);
}
