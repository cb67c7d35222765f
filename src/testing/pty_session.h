#ifndef TESTING_PTY_SESSION_H_
#define TESTING_PTY_SESSION_H_

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

/// A program running with its standard input, output and error on a new
/// pseudo-terminal: what an operator at a terminal sees and types.
class PtySession {
 public:
  PtySession() = default;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession();

  /// The TERM the program is started with: "dumb" unless set before
  /// start(), so that what the program draws never depends on the terminal
  /// the tests run in.
  void setTerm(const std::string& term) { term_ = term; }
  /// Starts argv[0] (a path) in folder `cwd`. The terminal starts in the
  /// usual cooked mode, 25 rows of 80 columns.
  void start(const std::vector<std::string>& argv, const std::string& cwd);
  /// Gives the terminal a new size, as resizing its window does (the
  /// program is sent SIGWINCH).
  void resize(int rows, int columns);

  /// Reads the program's output until `text` appears after the point where
  /// the previous expect() matched; false when it has not come within
  /// `seconds` (a guard against hanging, not a speed goal).
  bool expect(const std::string& text, double seconds = 20);
  /// As expect(), but `text` is looked for in plainScreen() of the output,
  /// after the point where the previous expectPlain() matched: for a program
  /// under wine, whose console writes the screen its own way.
  bool expectPlain(const std::string& text, double seconds = 20);
  /// Types bytes at the terminal, reading the program's output meanwhile so
  /// that neither side blocks the other. Gives up when the terminal is gone
  /// or has taken nothing for `seconds`.
  void send(const std::string& bytes, double seconds = 20);
  /// Sends a signal to the program.
  void kill(int signal);
  /// Closes the terminal, as closing its window does: the program's side of
  /// it hangs up.
  void hangUp();
  /// Stops the terminal's output from the terminal's side (as Scroll Lock,
  /// or a window that hangs): the program's writes to it find no room until
  /// startOutput().
  void stopOutput();
  void startOutput();
  /// Takes in what the program has written so far, without waiting.
  void takeOutput();
  /// Waits for the program to end: its exit status, 128 + N after signal N,
  /// or -1 when it has not ended within `seconds` (it is then killed).
  int wait(double seconds = 20);

  /// The terminal's settings before the program started.
  const termios& initialSettings() const { return initial_; }
  /// The terminal's settings now (as the program leaves them, once it ended).
  termios settings() const;
  /// Whether the terminal's settings now are exactly those it had before
  /// the program started.
  bool terminalAsFound() const;
  /// The program's process id.
  pid_t pid() const { return pid_; }
  /// The terminal's side that the test types at and reads from, for a test
  /// that reads the output its own way (output() then holds only what the
  /// session itself read).
  int terminalFd() const { return master_; }
  /// Everything the program has written so far.
  const std::string& output() const { return output_; }

 private:
  /// Reads what comes within `seconds`, one piece at most.
  void readFor(double seconds);
  /// Reads everything the program's output holds now.
  void readAll();

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  size_t matched_ = 0;
  size_t plainMatched_ = 0;
  termios initial_ = {};
  std::string term_ = "dumb";
};

/// A background program with its output collected in a file, such as zebsim.
class BackgroundProcess {
 public:
  BackgroundProcess() = default;
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;
  ~BackgroundProcess();
  void start(const std::vector<std::string>& argv, const std::string& outputFile);
  /// Ends it with SIGTERM and waits.
  void stop();
  /// Its process id; -1 when it is not running.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

/// Runs argv[0] in folder `cwd` with `input` on a pipe as its standard input
/// and its output collected in *output; returns its exit status (as wait()),
/// -1 when it has not ended within `seconds`.
int runPiped(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
             std::string* output, double seconds = 20);

/// The build directory (from LINK_BUILD_DIR).
std::string buildDir();

/// The operator's way from the port question to the menu: answers the port
/// question with `answer`, touches a key once the HP-71 runs ZEB and waits
/// for the menu. "" when the menu came, otherwise the screen so far.
std::string signOn(PtySession& program, const std::string& answer = "y");

/// Waits until `path` exists; false after `seconds`.
bool waitForPath(const std::string& path, double seconds = 20);

#endif  // TESTING_PTY_SESSION_H_
