/*
 * Turns console control events into one pending signal number and one event that the program's
 * waits can watch. The system calls the handler on a thread of its own, which stores the first
 * number and wakes the program. What has to be undone on the console is registered beforehand, so
 * that the forced end, the closing path and the crash filter put it back through the same
 * function.
 */
#include "platform/win32/win32_stop_events.h"

#include <windows.h>

#include "platform/win32/win32_text.h"

namespace {

// The state the handler thread shares with the program: plain values set
// with interlocked operations, and one event.
HANDLE stopEvent = nullptr;
// Zero stands for no event, so signalFor() must not return 0.
volatile LONG pendingSignal = 0;
volatile LONG restoreIsRegistered = 0;
ConsoleModes registeredModes;
volatile LONG resetIsRegistered = 0;
HANDLE resetOutput = nullptr;
std::string resetBytes;
std::wstring resetTitle;

/// How long the handler holds back the system's end of the process after
/// closing, log-off or shutdown; the system itself ends it after about 5 s.
const DWORD kEndWaitMs = 10000;

int signalFor(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return 2;
    case CTRL_BREAK_EVENT:
      return 3;
    case CTRL_CLOSE_EVENT:
      return 1;
    default:  // CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
      return 15;
  }
}

void restoreRegistered() {
  // Exchanging 0 for 0 changes nothing and serves as an atomic read. The bytes go out before the
  // modes are put back, as they may need the output mode the program has set.
  if (InterlockedCompareExchange(&resetIsRegistered, 0, 0) != 0) {
    DWORD n = 0;
    WriteConsoleA(resetOutput, resetBytes.data(), static_cast<DWORD>(resetBytes.size()), &n,
                  nullptr);
    SetConsoleTitleW(resetTitle.c_str());
  }
  if (InterlockedCompareExchange(&restoreIsRegistered, 0, 0) != 0)
    restoreConsoleModes(registeredModes);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
  int sig = signalFor(event);
  // Stores the number only if none is pending: Ctrl+Break after Ctrl+C leaves 2 pending, but the
  // process ends with 128 + 3 = 131.
  LONG earlier = InterlockedCompareExchange(&pendingSignal, sig, 0);
  if (earlier != 0 && (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)) {
    restoreRegistered();
    TerminateProcess(GetCurrentProcess(), 128 + static_cast<UINT>(sig));
  }
  // Set after the number is stored, so that a thread it wakes finds pendingStopEvent() nonzero.
  SetEvent(stopEvent);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The process ends when this returns: the program's own thread ends it
  // first, after its abort sequence.
  Sleep(kEndWaitMs);
  restoreRegistered();
  return FALSE;
}

LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
  restoreRegistered();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool installStopEvents(std::string* err) {
  if (stopEvent != nullptr) return true;
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    if (err) *err = "cannot create an event: " + win32ErrorText(GetLastError());
    return false;
  }
  // Assigned before the handler is installed, because the handler may run at once and sets this
  // event. A non-null value also marks the installation as done, so a failure below puts it back
  // to null and a later call can try again.
  stopEvent = event;
  if (!SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
    if (err) *err = "cannot handle the console's Ctrl+C: " + win32ErrorText(GetLastError());
    CloseHandle(event);
    stopEvent = nullptr;
    return false;
  }
  SetUnhandledExceptionFilter(onCrash);
  return true;
}

void* stopEventHandle() { return stopEvent; }

int pendingStopEvent() {
  return static_cast<int>(InterlockedCompareExchange(&pendingSignal, 0, 0));
}

void clearStopEvent() {
  InterlockedExchange(&pendingSignal, 0);
  if (stopEvent != nullptr) ResetEvent(stopEvent);
}

void registerConsoleRestore(const ConsoleModes& modes) {
  // Cleared during the copy, so that a handler looking now skips the modes instead of using
  // half-written ones.
  InterlockedExchange(&restoreIsRegistered, 0);
  registeredModes = modes;
  InterlockedExchange(&restoreIsRegistered, 1);
}

void unregisterConsoleRestore() { InterlockedExchange(&restoreIsRegistered, 0); }

void restoreConsoleModes(const ConsoleModes& modes) {
  if (modes.input != nullptr) SetConsoleMode(modes.input, modes.inputMode);
  if (modes.output != nullptr) SetConsoleMode(modes.output, modes.outputMode);
}

// The bytes and title are copied, but the handle is not duplicated: it must stay open while
// registered.
void registerScreenReset(void* output, const std::string& bytes, const std::wstring& title) {
  InterlockedExchange(&resetIsRegistered, 0);
  resetOutput = output;
  resetBytes = bytes;
  resetTitle = title;
  InterlockedExchange(&resetIsRegistered, 1);
}

void unregisterScreenReset() { InterlockedExchange(&resetIsRegistered, 0); }
