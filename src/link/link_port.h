#ifndef LINK_LINK_PORT_H_
#define LINK_LINK_PORT_H_

#include <string>
#include <string_view>

#include "link/line_splitter.h"
#include "platform/console.h"

struct Clock;
struct SerialPort;
class WireTrace;

/// The devices that stand for the ports the operator knows as com1 and com2;
/// "" = the machine has no device for that port.
struct PortDevices {
  std::string com1;
  std::string com2;
};

/// The one serial channel to the HP-71 and its line exchange.
class LinkPort {
 public:
  LinkPort(SerialPort& port, Console& console, Clock& clock, PortDevices devices);

  /// Opens the device of portName(); false, with the reason to show the
  /// operator in *err, when it cannot be opened.
  bool open(std::string* err = nullptr);
  /// Closes the port; the characters it had received and not yet handed
  /// out are kept for takeKeptLine() until the next open().
  void close();
  bool isOpen() const;
  /// After close(), and so after the abort sequence: moves the next whole
  /// line among the kept characters into *line; false when none is left (a
  /// line cut off by the close is never returned).
  bool takeKeptLine(std::string* line);
  /// Closes the channel, moves to the other port and opens that one, with
  /// open()'s result.
  bool switchPort(std::string* err = nullptr);

  /// "com1" or "com2".
  const std::string& portName() const { return portName_; }
  /// The device that stands for portName().
  const std::string& device() const;

  /// The sends hand every byte to the port, however long the text and however
  /// slowly the line drains, and return once the port has taken the last one
  /// (on a closed port they send nothing). While the port has no room they
  /// wait as receiveLine() does: keys are discarded; ESC, the end of keyboard
  /// input or a stop signal run the abort sequence, and a port whose device
  /// has gone ends the program with status 1 and the reason; the rest of the
  /// text is then never sent.

  /// Sends the text, then CR LF.
  void sendLine(const std::string& text);
  /// Sends the text, then CR LF and one more CR (the text-file upload).
  void sendLineExtraCr(const std::string& text);
  /// Sends the characters of the text only.
  void sendRaw(const std::string& text);
  /// Sends the end command "7" CR LF at once, without waiting and without
  /// looking at the keyboard (the abort sequence's send). When a send was cut
  /// short, or the port has no room for the command, what has not left yet is
  /// dropped first (once), so that the HP-71 hears the end command next.
  void sendEndCommand();

  /// Waits for one line from the HP-71 and returns it without its CR LF; only
  /// the pair CR LF ends a line. Characters after the CR LF stay for the next
  /// call.
  ///
  /// Keys pressed meanwhile are discarded; ESC, the end of keyboard input or
  /// a stop signal run the abort sequence (ProgramExit is thrown). The
  /// keyboard is looked at after every read from the port and at least every
  /// kLinesPerKeyLook lines, so that ESC is noticed at once while the HP-71
  /// streams without costing a look per line.
  ///
  /// After kSilentSeconds without a character, one line below what the screen
  /// shows tells the operator that no answer has come, once per call; the
  /// wait goes on.
  /// A line longer than kLongestLine keeps its first kLongestLine characters,
  /// the rest up to its CR LF is dropped, and one line tells the operator. A
  /// port whose device has gone ends the program as an abort does, with
  /// status 1 and the reason for main to show.
  std::string receiveLine();

  /// When the line that receiveLine() last returned arrived, on the clock's
  /// monotonic seconds: the reading taken at the port read that completed
  /// it, or now when it was whole before that call began to read.
  double lastLineArrival();

  /// What receiveLineResending() saw before its line.
  struct FirstAnswer {
    int resends = 0;                ///< how often the command went out again
    double secondsToFirstByte = 0;  ///< from the call to the first character
  };
  /// receiveLine() for the answer to `command`, just sent: while not a single
  /// character has come, the command goes out again (CR LF after it) every
  /// `everySeconds`. A stray byte in front of a command (an adapter plugged
  /// in while the HP-71 was still sending echoes one back) makes the HP-71
  /// read a line it does not know and stay silent; the same command again
  /// arrives whole.
  std::string receiveLineResending(const std::string& command, double everySeconds,
                                   FirstAnswer* first);

  /// For the waits for the operator: looks at the port (what has arrived
  /// stays for receiveLine()) and, when its device has gone, ends the
  /// program as receiveLine() does. Called every kVanishLookMs, a port that
  /// vanishes is noticed within about 0.75 s.
  void lookForVanishedPort();
  static constexpr int kVanishLookMs = 250;

  /// Whether receiveLine() would return without waiting: a whole line has
  /// arrived. Takes in what the port has; never waits, reads no key.
  bool lineReady();
  /// Drops every received character not yet returned, those waiting in the
  /// port included; returns how many were dropped.
  size_t discardReceived();

  static constexpr size_t kLongestLine = 1 << 20;
  static constexpr int kLinesPerKeyLook = 32;
  static constexpr double kSilentSeconds = 5;

  Console& console() { return console_; }

  /// The wire trace that the abort sequence is noted in; null = none. A
  /// trace that cannot be written is told once, on a line of its own, by the
  /// next receiveLine().
  WireTrace* trace = nullptr;

 private:
  /// Takes a key, if any; ESC and a stop signal run the abort sequence. ESC
  /// is noted in the trace with what the program was doing (`during`).
  Key lookAtKeyboard(const char* during = "while waiting for the HP-71");
  /// Ends the program with status 1 when the port's device has gone.
  void abortIfVanished();
  /// receiveLine(), and receiveLineResending() when `command` is not null.
  std::string receive(const std::string* command, double everySeconds, FirstAnswer* first);
  /// The loop of the sends.
  void send(std::string_view bytes);
  /// Tells the operator, once, that the trace cannot be written.
  void tellTraceFailure();

  SerialPort& port_;
  Console& console_;
  Clock& clock_;
  /// lastLineArrival(), when a read of this call completed the line; else < 0.
  double lineReadAt_ = -1;
  PortDevices devices_;
  std::string portName_ = "com1";
  LineSplitter lines_{kLongestLine};  ///< received characters not yet returned
  int cutLinesTold_ = 0;              ///< lines cut short the operator knows of
  int linesSinceKeyLook_ = 0;
  bool cutShort_ = false;  ///< a send has been left before its last byte
  bool traceFailureTold_ = false;
};

/// Tells the HP-71 that the session is over ("7", when the link is open) and
/// closes the link: the part of the abort sequence that every way out shares.
void endLink(LinkPort& link);

/// What the end of the keyboard input gives as the reason of the abort.
inline constexpr char kKeyboardInputEnded[] = "the keyboard input has ended";

/// The abort sequence, the only way the program ends: endLink(), then clears
/// the screen and throws ProgramExit{status, reason}. The PC file is closed by
/// its owner as the exception unwinds. The reason (kKeyboardInputEnded when
/// none is given and the keyboard input has ended) is noted in the trace.
[[noreturn]] void abortAndExit(LinkPort& link, int status = 0, const std::string& reason = "");

#endif  // LINK_LINK_PORT_H_
