#ifndef TESTING_FAKE_CONSOLE_H_
#define TESTING_FAKE_CONSOLE_H_

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"

/// Console test double: plays a script of keys and records the screens.
///
/// Keys typed with type()/typeKey()/typeLine() are taken only where the
/// program waits for the operator (a key question, a prompt). A key given to
/// pressDuringWait() is taken by the next wait for the HP-71 instead. When the
/// script is used up, the keyboard input counts as ended (stopStatus() 0) at
/// the next wait that would block, as a closed standard input does for the
/// real console. A wait for the HP-71
/// with nothing to receive and an operator key still scripted would last for
/// ever: it throws std::logic_error so that the test fails instead of hanging.
/// The double never sleeps, so a wait's time limit plays no part. A wait for
/// room ends at once (the port's room is the test's business) unless the
/// script is used up. A typed line is read as the real console reads it
/// while the program looks at the port: the look comes before each key.
class FakeConsole : public Console {
 public:
  FakeConsole();

  /// Each character is one key ("\r" is Enter).
  void type(const std::string& keys);
  /// One key, possibly a two-character value.
  void typeKey(const Key& key);
  /// The characters, then Enter.
  void typeLine(const std::string& line);
  /// A key pressed while the program waits for a reply.
  void pressDuringWait(const Key& key);
  /// Requests a stop as stop signal `signal` would, once the script is used up.
  void signalWhenDone(int signal);
  /// Calls `then` once, as the Enter of the next typed line is taken (the
  /// port vanishing as the operator answers, say).
  void atNextEnter(std::function<void()> then) { atNextEnter_ = std::move(then); }

  /// Every screen, split where the screen was cleared: text as shown, "\n"
  /// for line ends, "\a" for a beep, the echo of typed lines included.
  const std::vector<std::string>& screens() const { return screens_; }
  /// The current (last) screen.
  const std::string& screen() const { return screens_.back(); }
  /// All screens joined, each introduced by "[CLS]\n".
  std::string transcript() const;
  /// From now on the output reaches the screen only at flush() and at the
  /// console's own waits (for a key, the HP-71 or a typed line), as the real
  /// console holds it back; shown() tells what has reached it.
  void holdOutput();
  /// The transcript as far as it has reached the screen.
  std::string shown() const;
  int clears() const { return static_cast<int>(screens_.size()) - 1; }
  bool scriptUsedUp() const { return keys_.empty(); }
  /// Every progress text shown, in order; the screens never hold them.
  const std::vector<std::string>& progress() const { return progress_; }
  /// A progress line stands now (shown and not yet ended).
  bool progressShowing() const { return progressShowing_; }

  void clearScreen() override;
  void printLine(const std::string& text) override;
  void print(const std::string& text) override;
  void beep() override;
  void flush() override;
  Key takeKey() override;
  bool waitForKeyOrPort(SerialPort* port, int timeoutMs = -1) override;
  bool waitForKeyOrRoom(SerialPort* port, int timeoutMs = -1) override;
  std::string readLine() override;
  std::string readLineLooking(const std::function<void()>& look, int everyMs) override;
  int stopStatus() const override { return stopStatus_; }
  void showProgress(const std::string& text) override {
    progress_.push_back(text);
    progressShowing_ = true;
  }
  void endProgress() override { progressShowing_ = false; }

  /// Called at each flush(): a screen that takes its time, say.
  std::function<void()> whileFlushing;

 private:
  struct Scripted {
    Key key;
    bool duringWait;
  };
  bool endIfUsedUp();

  std::deque<Scripted> keys_;
  std::vector<std::string> screens_;
  bool operatorWait_ = false;
  bool holding_ = false;
  size_t shownSize_ = 0;
  int signalWhenDone_ = 0;
  std::function<void()> atNextEnter_;
  int stopStatus_ = -1;
  std::vector<std::string> progress_;
  bool progressShowing_ = false;
};

#endif  // TESTING_FAKE_CONSOLE_H_
