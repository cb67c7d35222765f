#ifndef PLATFORM_WIN32_STOP_EVENTS_H_
#define PLATFORM_WIN32_STOP_EVENTS_H_

#include <string>

/// The console events that stop the program on Windows, as the stop signals
/// do on Linux (stop_signals.h): Ctrl+C, Ctrl+Break, closing the console
/// window, log-off and shutdown. Each is given the number of the Linux signal
/// that stands for the same there, so that the exit status (128 + N), the
/// trace and the messages read alike: Ctrl+C 2 (SIGINT), Ctrl+Break 3
/// (SIGQUIT), closing the window 1 (SIGHUP), log-off and shutdown 15
/// (SIGTERM).
///
/// The handler runs on a thread of its own and only takes note: the event is
/// remembered as the pending stop event and stopEventHandle() is set, so that
/// every wait that watches it returns at once and the program runs its abort
/// sequence on its own thread. For closing, log-off and shutdown the system
/// ends the process when the handler returns, so the handler waits there
/// (the system allows about 5 s) while the program ends itself. A second Ctrl+C
/// or Ctrl+Break while one is pending ends the program at once with status
/// 128 + N, the registered console modes put back: the way out when the abort
/// sequence itself cannot finish.
///
/// On a crash the registered console modes are put back before the system's
/// own handling.

/// Installs the handler, once for the whole program (later calls do
/// nothing); false with the reason in *err when it cannot.
bool installStopEvents(std::string* err);

/// A manual-reset event (a HANDLE), set from the first stop event on until
/// clearStopEvent(); null before installStopEvents().
void* stopEventHandle();

/// The signal number of the pending stop event, 0 while none has come.
int pendingStopEvent();

/// Forgets the pending stop event and resets the event.
void clearStopEvent();

/// What a console was like before the program changed it, to be put back.
struct ConsoleModes {
  void* input = nullptr;  ///< the console input HANDLE, or null
  unsigned long inputMode = 0;
  void* output = nullptr;  ///< the console screen buffer HANDLE, or null
  unsigned long outputMode = 0;
};

/// The console modes to put back if the program crashes or a second stop
/// event ends it; one console at a time, the latest wins.
void registerConsoleRestore(const ConsoleModes& modes);
/// Withdraws the registration (the console has been restored regularly).
void unregisterConsoleRestore();
/// Puts the given modes back (the handles that are not null).
void restoreConsoleModes(const ConsoleModes& modes);

/// What gives the console screen `output` (a HANDLE) back wherever the
/// registered modes are put back, before them: `bytes` written to it (a
/// progress line's scroll region reset) and the window title `title`. The
/// latest registration wins.
void registerScreenReset(void* output, const std::string& bytes, const std::wstring& title);
/// Withdraws it (the screen has been given back regularly).
void unregisterScreenReset();

#endif  // PLATFORM_WIN32_STOP_EVENTS_H_
