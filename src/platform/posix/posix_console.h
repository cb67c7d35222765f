#ifndef PLATFORM_POSIX_CONSOLE_H_
#define PLATFORM_POSIX_CONSOLE_H_

#include <poll.h>
#include <termios.h>

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/key_bytes.h"
#include "platform/system_console.h"
#include "platform/terminal_output.h"

/// The console on a terminal (or on plain descriptors, for scripts).
///
/// When the input is a terminal it is put in raw mode for the life of the
/// console: keys at once and without echo, CR kept as CR, no XON/XOFF, no
/// Ctrl-Z, while Ctrl-C still raises SIGINT. restore() puts the settings back
/// byte for byte.
///
/// Stopped from outside (SIGTSTP, or SIGSTOP) and continued, the console puts
/// the terminal in raw mode again and redraws the screen: what has been shown
/// since the last clearScreen() (its last 8 KB), a line being typed included.
///
/// Keys are decoded as decodeKey() says (see console_keys.h). A lone ESC is
/// ESC at once: ESC counts as the start of a sequence only when the following
/// bytes have already arrived (in the same read, or found by a zero-timeout
/// poll), so that pressing ESC is never delayed; terminals send a sequence in
/// one write.
///
/// When the input is not a terminal its bytes are read as they come, and a LF
/// right after a CR that ended a key or a line is dropped, so that piped CR LF
/// lines are one Enter each. The end of the input makes the next wait that
/// would block return false with stopStatus() 0. The stop signals (see
/// stop_signals.h) make every wait return at once with stopStatus() 128 + N;
/// a hang-up of the terminal counts as SIGHUP, whether or not the signal
/// itself comes. The waits (system_console.h) sleep on the keyboard and on
/// what the port says to watch (SerialPort::waitHandle(), a descriptor to
/// poll for characters or for room) together, and end as soon as either is
/// ready; while the port has nothing to watch, they look at it every 200 ms.
///
/// Output is held back and written in blocks: when 4 KB are held, before
/// every wait of its own that can block (a key, a key or the port, the rest
/// of an escape sequence), in flush() and restore(), and when the console
/// ends; so the screen shows everything before the program waits, while a
/// stream of lines costs one write per block. A crash (or the forced end of a
/// second stop signal) loses what is held, at most what was shown since the
/// last wait. Clearing is ESC [ H ESC [ 2 J, the beep is BEL.
///
/// Writing never waits for the terminal (see terminal_output.h): while it
/// takes nothing (output stopped from its side, a window that hangs) the
/// program goes on, and what is held back goes out from the first wait or
/// key look that finds the terminal taking output again; past 64 KB the
/// oldest lines give way to one line that says so. restore() waits for the
/// terminal until it has taken nothing for a second; once it has given up,
/// a later restore() does not wait again.
///
/// The progress line stands on the terminal's bottom row while the rows
/// above scroll in their own region; it is redrawn when the window changes
/// size, after a clear and when the program is continued, and its text is
/// the window's title meanwhile (the title before it is pushed and popped
/// again). endProgress(), restore(), a crash, a forced end and SIGTSTP give
/// the screen back: the whole screen scrolls again and the bottom row is
/// empty. Nothing is drawn when the output is not a terminal, has no size,
/// or TERM is unset or "dumb".
class PosixConsole : public SystemConsole {
 public:
  /// On standard input and output.
  PosixConsole();
  /// On `in` and `out`, which stay open when the console ends.
  PosixConsole(int in, int out);
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  /// Why the terminal could not be put in raw mode; "" when it was, or when
  /// the input is no terminal. The terminal is left as it was found then.
  const std::string& error() const override { return error_; }
  /// Shows what is held back (giving up once the terminal has taken nothing
  /// for a second), then puts the terminal back as it was found; later calls
  /// only show what has been printed since.
  void restore() override;

  void clearScreen() override;
  void printLine(const std::string& text) override;
  void print(const std::string& text) override;
  void beep() override;
  void flush() override;
  Key takeKey() override;
  void showProgress(const std::string& text) override;
  void endProgress() override;

 private:
  /// Keeps the bottom row out of the scrolling region and registers how to
  /// give it back; the cursor stays on its line (the screen scrolls one line
  /// first when it is on the bottom row).
  void openProgressRegion();
  void drawProgress();
  /// After a window size change: the region again, and the line redrawn.
  void redrawIfResized();
  void write(std::string_view bytes);
  /// Writes text that belongs to the screen, kept for a redraw.
  /// Shows `text`, then `more`.
  void show(std::string_view text, std::string_view more = {});
  /// After a SIGCONT: raw mode again, and the screen redrawn.
  void resumeIfContinued();
  /// Reads what the input has, waiting at most `timeoutMs` (-1: no limit)
  /// for it. Returns false when nothing was read.
  bool fill(int timeoutMs);
  /// As fill(), and also returns when `portFd` (-1: none) reports one of
  /// `portEvents` (or a failure), with *portReady then true.
  bool fillOrPort(int timeoutMs, int portFd, short portEvents = POLLIN, bool* portReady = nullptr);
  void beforeLook() override { resumeIfContinued(); }
  int stopPending() const override;
  /// Drops a LF that follows a CR key; true when a key (or the start of one)
  /// is waiting.
  bool keyWaiting() override;
  void waitForInputOrPort(int timeoutMs, intptr_t portHandle, bool room, bool* portReady) override;
  int portLookMs() const override;
  bool watchesRoom() const override { return true; }

  int in_;
  int out_;
  TerminalOutput screenOut_;    ///< shown, not yet taken by the terminal
  bool outputGivenUp_ = false;  ///< restore() found the terminal taking nothing
  bool inTerminal_ = false;
  bool raw_ = false;
  termios saved_ = {};
  termios rawSettings_ = {};
  std::string lineEnd_ = "\n";
  std::string error_;
  KeyBytes input_;             ///< bytes read, not yet taken as keys
  std::string screen_;         ///< shown since the screen was cleared
  bool hungUp_ = false;        ///< the terminal has hung up
  bool progressAble_ = false;  ///< the output can keep a line apart
  bool progressUp_ = false;    ///< a progress line stands
  std::string progress_;       ///< its text
  int rows_ = 0;
  int columns_ = 0;
};

#endif  // PLATFORM_POSIX_CONSOLE_H_
