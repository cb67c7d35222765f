#ifndef PLATFORM_SYSTEM_CONSOLE_H_
#define PLATFORM_SYSTEM_CONSOLE_H_

#include <cstdint>
#include <functional>
#include <string>

#include "platform/machine.h"

/// What the consoles of both systems share: the waits for a key or the port
/// and the typed line, over each system's own wait (PosixConsole on a
/// terminal, Win32Console on a console window).
///
/// A wait ends with true for a key unread, for characters from the port (a
/// wait for the port) or room in it (a wait for room), or when its time has
/// passed; with false at once for a stop (stopPending()), and at the end of
/// the keyboard input. The port is watched through its waitHandle() where
/// the system can wait on it; a port with nothing to watch is looked at
/// every portLookMs(), and a wait for room that the system cannot watch ends
/// after one such look, for the caller's next write to try.
class SystemConsole : public MachineConsole {
 public:
  bool waitForKeyOrPort(SerialPort* port, int timeoutMs = -1) override;
  bool waitForKeyOrRoom(SerialPort* port, int timeoutMs = -1) override;
  std::string readLine() override;
  std::string readLineLooking(const std::function<void()>& look, int everyMs) override;
  int stopStatus() const override;

 protected:
  /// Each look of a wait starts here (on Linux: raw mode and the screen
  /// again after the program was continued; a resized window).
  virtual void beforeLook() {}
  /// 128 + N once stop N has come (or the terminal has hung up), else 0.
  virtual int stopPending() const = 0;
  /// Whether a key (or the start of one) is unread.
  virtual bool keyWaiting() = 0;
  /// Sleeps at most `timeoutMs` (-1: no limit) until the keyboard has input
  /// (which it reads), a stop comes, or `portHandle` (-1: none) is ready:
  /// for characters, or for room when `room`, with *portReady true then. It
  /// may end sooner. The end of the input sets inputClosed_.
  virtual void waitForInputOrPort(int timeoutMs, intptr_t portHandle, bool room,
                                  bool* portReady) = 0;
  /// How often a port with nothing to watch is looked at.
  virtual int portLookMs() const = 0;
  /// Whether the system can wait for room in the port's output queue.
  virtual bool watchesRoom() const = 0;

  bool inputClosed_ = false;  ///< the input has reported its end
  bool ended_ = false;        ///< a wait has found the input at its end

 private:
  bool waitOnPort(SerialPort* port, bool room, int timeoutMs);
};

#endif  // PLATFORM_SYSTEM_CONSOLE_H_
