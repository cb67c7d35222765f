#ifndef PLATFORM_STOP_SIGNALS_H_
#define PLATFORM_STOP_SIGNALS_H_

#include <termios.h>

#include <cstddef>
#include <string>

/// The signals that stop the program: SIGINT, SIGTERM, SIGHUP and every other
/// signal whose default action would end it (SIGQUIT, SIGUSR1, SIGUSR2,
/// SIGALRM, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR, SIGSTKFLT, SIGIO and
/// the real-time signals), apart from the crash signals.
///
/// A stop signal only takes note (async-signal-safe): it is remembered as the
/// pending stop signal and a byte is written to a self-pipe, so that every wait
/// that polls stopSignalFd() returns at once and the program runs its abort
/// sequence. A second stop signal while one is pending is the way out when
/// the abort sequence itself cannot finish: it ends the program with status
/// 128 + N, the registered terminal settings restored, once the abort
/// sequence has had kStopGraceSeconds since the first signal (at once when
/// they have passed; when they have not, as soon as they have, unless the
/// program has ended by then). So two signals close together (an impatient
/// Ctrl-C after a kill, a signal sent to a whole process group twice) still
/// let the program tell the HP-71 and finish its files. SIGHUP, SIGXCPU and
/// SIGXFSZ never force the end, as the system sends them again by itself.
/// The wait for the rest of the couple of seconds uses alarm().
///
/// SIGTSTP from outside puts the registered terminal settings back, then
/// stops the program. SIGCONT (after SIGTSTP, or after SIGSTOP, which cannot
/// be caught) is noted for takeContinued() and wakes the waits through the
/// same self-pipe, so that the console can take raw mode again and redraw.
///
/// SIGPIPE is ignored (a printer command that dies must not end the program).
/// On a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) the
/// registered terminal settings are put back before the signal takes its
/// earlier action.

/// How long the abort sequence may run after the first stop signal before a
/// second one ends the program at once.
constexpr double kStopGraceSeconds = 3;

/// Installs the handlers, once for the whole program (later calls do
/// nothing); false with the reason in *err when it cannot.
bool installStopSignals(std::string* err);

/// The read end of the self-pipe: readable from the first stop signal on,
/// until clearStopSignal(), and from a SIGCONT until takeContinued(). -1
/// before installStopSignals().
int stopSignalFd();

/// The pending stop signal, 0 while none has arrived.
int pendingStopSignal();

/// Forgets the pending stop signal (and a second one waiting for the abort
/// sequence's time to run out) and empties the self-pipe.
void clearStopSignal();

/// True once for each time the program has been continued (or a SIGTSTP has
/// passed without stopping it); empties the self-pipe of that wake-up, a
/// pending stop signal's wake-up kept.
bool takeContinued();

/// The terminal settings to put back on `fd` if the program crashes, is
/// ended by a second stop signal or is stopped by SIGTSTP; one terminal at a
/// time, the latest wins.
void registerTerminalRestore(int fd, const termios& settings);
/// Withdraws the registration (the terminal has been restored regularly).
void unregisterTerminalRestore();

/// Bytes written to `fd` wherever the registered terminal settings are put
/// back (a crash, a forced end, SIGTSTP), whether or not settings are
/// registered: what gives the screen back as the program found it (a
/// progress line's scroll region reset). At most kScreenResetMax bytes; the
/// latest registration wins.
constexpr size_t kScreenResetMax = 256;
void registerScreenReset(int fd, const std::string& bytes);
/// Withdraws it (the screen has been given back regularly).
void unregisterScreenReset();

#endif  // PLATFORM_STOP_SIGNALS_H_
