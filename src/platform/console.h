#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

#include <functional>
#include <string>

struct SerialPort;

/// One key press: its character (27 for ESC, CR for Enter), or NUL and a
/// second byte for a key without a character (arrows, function and editing
/// keys), which no question accepts as an answer.
typedef std::string Key;

const char kEsc = 27;
const char kEnter = '\r';

/// Where the operator reads and types: an 80-column text screen and a
/// keyboard read key by key. PosixConsole drives a terminal; in tests a
/// double plays the operator.
struct Console {
  virtual ~Console() {}

  /// Empties the screen; the next text starts at the top left.
  virtual void clearScreen() = 0;
  /// Shows the text, then starts a new line.
  virtual void printLine(const std::string& text) = 0;
  /// Shows the text; the next text follows on the same line.
  virtual void print(const std::string& text) = 0;
  /// Sounds the bell.
  virtual void beep() = 0;
  /// Hands everything printed so far to the screen, as far as the screen
  /// takes it without waiting (a screen that takes nothing never holds the
  /// program up; the rest follows in the console's next waits). The console
  /// may hold output back, but never past a wait of its own that can block;
  /// call this before any call that can block elsewhere (a pause, a sync, a
  /// close, the print command, a write to the port that may wait).
  virtual void flush() {}

  /// Removes and returns the oldest unread key, or "" at once when none has
  /// been pressed.
  virtual Key takeKey() = 0;
  /// Sleeps until a key is unread (it stays unread), with a `port` until the
  /// HP-71 has sent something, and with a `timeoutMs` of 0 or more until that
  /// many milliseconds have passed; true then. False when nothing can end the
  /// wait any more (the keyboard input is over and the port, if any, has
  /// nothing) or a stop signal has come: the caller must then abort with
  /// stopStatus().
  virtual bool waitForKeyOrPort(SerialPort* port, int timeoutMs = -1) = 0;
  /// The same wait for a write: sleeps until a key is unread, `port` has
  /// room for more bytes (or has failed, which its next write tells), or
  /// `timeoutMs` (0 or more) have passed; true then. Characters arriving
  /// meanwhile do not end it. False as for waitForKeyOrPort(): the keyboard
  /// input is over or a stop signal has come.
  virtual bool waitForKeyOrRoom(SerialPort* port, int timeoutMs = -1) = 0;
  /// Lets the operator type a line, shown as typed, until Enter, and returns
  /// it without the Enter. If the keyboard input ends or a stop signal comes
  /// first, returns the part typed so far; stopStatus() then tells why.
  virtual std::string readLine() = 0;
  /// readLine(), calling `look` at least every `everyMs` while it waits for
  /// a key (`look` may end the program by throwing). The default calls
  /// readLine() only.
  virtual std::string readLineLooking(const std::function<void()>& look, int everyMs) {
    (void)look;
    (void)everyMs;
    return readLine();
  }

  /// Shows `text` as the progress line of a transfer: on the bottom row of
  /// the screen, below the lines that scroll, and as the window's title,
  /// until endProgress(). A console that cannot keep a line apart from the
  /// scrolling ones (a dumb terminal, output to a file) shows nothing. The
  /// text is shown as it is: the caller keeps it to one line.
  virtual void showProgress(const std::string& text) { (void)text; }
  /// Takes the progress line away, gives the scrolling lines the whole
  /// screen again and puts the title back; nothing when none is shown.
  virtual void endProgress() {}

  /// -1: carry on. 128 + N: stop signal N has come, abort now, even in the
  /// middle of a stream. 0: the keyboard input is over; abort at the next
  /// wait that would never end.
  virtual int stopStatus() const = 0;
};

#endif  // PLATFORM_CONSOLE_H_
