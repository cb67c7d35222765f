#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

#include <string>

struct SerialPort;

/// A key as the console reports it: one character (ESC is 27, Enter is CR),
/// or a two-character value, starting with NUL, for a key that produces no
/// character (arrows, function and editing keys); such a value matches no
/// answer.
typedef std::string Key;

const char kEsc = 27;
const char kEnter = '\r';

/// The operator's text console, 80 columns, one key at a time.
/// Abstract so it can be mocked out for tests.
struct Console {
  virtual ~Console() {}

  /// Clears the screen, cursor to the top left.
  virtual void clearScreen() = 0;
  /// Prints the text and ends the line.
  virtual void printLine(const std::string& text) = 0;
  /// Prints the text and stays on the line.
  virtual void print(const std::string& text) = 0;
  virtual void beep() = 0;

  /// Takes a waiting key without waiting; "" when none is waiting.
  virtual Key takeKey() = 0;
  /// Blocks until a key is waiting (without taking it), or, when `port` is
  /// given, until the port has characters waiting. Uses no CPU while it waits.
  /// Returns false instead when the wait could only last for ever or has been
  /// cut short: the keyboard input has ended (and the port, if given, has
  /// nothing), or a stop signal arrived. The caller then runs the abort
  /// sequence with stopStatus().
  virtual bool waitForKeyOrPort(SerialPort* port) = 0;
  /// Reads a typed line with echo, ended by Enter; returns it without the line
  /// end. When the input ends or a stop signal arrives first, returns what was
  /// typed so far and stopStatus() says so.
  virtual std::string readLine() = 0;

  /// -1 while the program may go on. 128 + N once stop signal N has arrived:
  /// the program must run the abort sequence at once, even in the middle of a
  /// stream. 0 once the keyboard input has ended: the abort sequence runs at
  /// the next wait that would block.
  virtual int stopStatus() const = 0;
};

#endif  // PLATFORM_CONSOLE_H_
