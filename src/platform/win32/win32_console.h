#ifndef PLATFORM_WIN32_CONSOLE_H_
#define PLATFORM_WIN32_CONSOLE_H_

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/key_bytes.h"
#include "platform/system_console.h"
#include "platform/win32/win32_console_keys.h"
#include "platform/win32/win32_console_writer.h"
#include "platform/win32/win32_stop_events.h"

/// The console on Windows: a console window (or, for scripts, a pipe or a
/// file as input and output).
///
/// On a console the input is put in raw mode for the life of the console:
/// key events at once, without echo and without line editing, while Ctrl+C
/// and Ctrl+Break still reach the stop handler (win32_stop_events.h), and
/// without Quick Edit (a selection would stop the program's output). Keys
/// are read with ReadConsoleInputW and decoded as ConsoleKeyDecoder says,
/// into the keys the Linux console gives, characters in the ANSI code page
/// (the program's 8-bit text on Windows). restore() puts the console modes
/// back as they were found.
///
/// When the input is no console its bytes are read as they come and decoded
/// as on Linux (decodeKey(), a LF right after a CR that ended a key or a line
/// dropped); the end of the input makes the next wait that would block
/// return false with stopStatus() 0. A stop event makes every wait return at
/// once with stopStatus() 128 + N.
///
/// A look for a key that does not wait and finds none leaves the console
/// input alone for the next 2 ms: it costs a round trip to the console's
/// host under wine, and a stream looks every few lines.
///
/// A wait for a key or the port watches the console input, the stop event
/// and the port's waitHandle() (an event set when characters arrive), so that
/// the port's data wakes it as a key does; a port that gives nothing to wait
/// on is looked at every few milliseconds.
///
/// Output is held back and written in blocks, as on Linux: when 4 KB are
/// held, before every wait of its own that can block, in flush() and
/// restore(), and when the console ends. To a console a full block is
/// handed to a writer thread (win32_console_writer.h) and the program goes
/// on; every other write waits until the console has taken it all. Its bytes are those of the Linux
/// console: clearing is ESC [ H ESC [ 2 J, the beep BEL, a line ends with LF.
/// To a console they are written as text of the ANSI code page, with the
/// console's own processing of escape sequences turned on (where the console
/// has none, it is cleared through the console functions instead); to a
/// file or pipe they go as they are.
///
/// The progress line stands on the window's bottom row, below a scroll
/// region, as on Linux, where the console processes escape sequences and
/// TERM is not "dumb" (and nowhere else); it is redrawn when the window
/// changes size, and its text is the console's title (SetConsoleTitleW) until it ends, when the
/// title found before is put back. restore(), a crash and a forced end give the screen back as
/// endProgress() does.
class Win32Console : public SystemConsole {
 public:
  /// On the standard input and output.
  Win32Console();
  /// On the handles `in` and `out` (HANDLEs), which stay open when the
  /// console ends.
  Win32Console(void* in, void* out);
  ~Win32Console() override;
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  /// Why the console could not be put in raw mode; "" when it was, or when
  /// the input is no console. The console is left as it was found then.
  const std::string& error() const override { return error_; }
  /// Shows what is held back, then puts the console back as it was found;
  /// later calls only show what has been printed since.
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
  /// The window's rows and columns; false when the output is no console.
  bool windowSize(int* rows, int* columns) const;
  void openProgressRegion();
  void drawProgress();
  /// Redraws the line when the window has changed size.
  void redrawIfResized();
  void write(const std::string& bytes);
  /// Writes `bytes` to the console `out` (a HANDLE).
  static void writeToConsole(void* out, const std::string& bytes);
  /// Reads what the input has, waiting at most `timeoutMs` (-1: no limit)
  /// for it, or until `portEvent` (a HANDLE, or nullptr) is set. Returns
  /// false when nothing was read.
  bool fill(int timeoutMs, void* portEvent);
  bool fillFromConsole(int timeoutMs, void* portEvent);
  bool fillFromBytes(int timeoutMs, void* portEvent);
  void beforeLook() override { redrawIfResized(); }
  int stopPending() const override;
  /// Drops a LF that follows a CR key; true when a key is waiting.
  bool keyWaiting() override;
  void waitForInputOrPort(int timeoutMs, intptr_t portHandle, bool room, bool* portReady) override;
  int portLookMs() const override;
  /// Windows tells nothing about room in a serial port's queue: a wait for
  /// room ends after a few milliseconds, for the caller's next write to try.
  bool watchesRoom() const override { return false; }
  /// Empties the screen through the console functions.
  void clearWithoutSequences();

  void* in_;
  void* out_;
  bool inConsole_ = false;
  bool outConsole_ = false;
  bool raw_ = false;
  bool sequences_ = false;  ///< the console output processes escape sequences
  bool inputIsPipe_ = false;
  ConsoleModes saved_;
  ConsoleKeyDecoder decoder_;
  std::string error_;
  std::deque<Key> keys_;  ///< keys decoded from console events, not yet taken
  KeyBytes input_;        ///< bytes read from a non-console input, not yet taken
  std::string output_;    ///< shown, not yet written
  std::unique_ptr<Win32ConsoleWriter> writer_;  ///< a console's writer thread
  double nextKeyLookMs_ = 0;  ///< before this, a look that does not wait finds no key
  bool progressUp_ = false;   ///< a progress line stands
  std::string progress_;      ///< its text
  std::wstring savedTitle_;   ///< the title before it
  int rows_ = 0;
  int columns_ = 0;
};

#endif  // PLATFORM_WIN32_CONSOLE_H_
