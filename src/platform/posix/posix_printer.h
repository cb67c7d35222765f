#ifndef PLATFORM_POSIX_PRINTER_H_
#define PLATFORM_POSIX_PRINTER_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/print_notice.h"
#include "platform/printer.h"

/// The line printer of this system, from --printer DESTINATION:
/// - "|COMMAND": each document is one print job, handed to COMMAND (run by
///   /bin/sh) on its standard input; its output is kept off the screen. The
///   document's title is the shell's "$1"; a command whose first word is
///   `lp` gets it as `-t TITLE`, one of `lpr` as `-J TITLE`, unless the
///   command names a title itself;
/// - anything else: a file or device that documents are appended to.
///
/// While a document runs, its text only collects in a spool file, so that
/// printing never holds up the reading of the serial port; at the form feed
/// the document goes to the destination. A document that cannot be printed
/// (no such command, the command fails, a write error) is kept in
/// PRINTnnn.TXT in the working directory, and takeNotice() says so, once.
///
/// The form feed waits for a print command to end; a pending stop signal, or
/// the operator through setOperatorWantsOut(), ends that wait at once. A
/// command that has not ended by then runs on: its document is kept as one
/// that could not be printed, and the notice adds that it may still come out.
/// When a stop signal ended the wait, the program is ending: that notice goes
/// to standard error when the printer ends (after the terminal has been
/// given back) instead of to takeNotice().
class PosixPrinter : public MachinePrinter {
 public:
  /// `commandSeconds`: how long the form feed waits for the command to end
  /// before it keeps the document and lets the command run on.
  explicit PosixPrinter(std::string destination, double commandSeconds = 30);
  /// Prints what a document that never got its form feed holds, waiting at
  /// most kEndingSeconds for the command; a document that cannot be printed
  /// is kept as PRINTnnn.TXT and standard error says so.
  ~PosixPrinter() override;

  static constexpr double kEndingSeconds = 2;
  PosixPrinter(const PosixPrinter&) = delete;
  PosixPrinter& operator=(const PosixPrinter&) = delete;

  void printLine(const std::string& text) override;
  void print(const std::string& text) override;
  void formFeed() override;
  std::string takeNotice() override;
  std::string destinationFile() const override {
    return destination_.empty() || destination_[0] == '|' ? "" : destination_;
  }
  std::vector<std::string> keptDocuments() const override { return kept_; }
  void setTitle(const std::string& title) override { title_ = title; }

  /// The shell command that runs COMMAND for a document titled by "$1":
  /// COMMAND itself, with `-t "$1"` added for lp and `-J "$1"` for lpr.
  static std::string titledCommand(const std::string& command);

  /// `wantsOut` is asked again and again while a form feed waits for the print
  /// command (each time within a few milliseconds); true ends the wait. It is
  /// never asked from the destructor.
  void setOperatorWantsOut(std::function<bool()> wantsOut) override {
    wantsOut_ = std::move(wantsOut);
  }
  /// `showWait` is given one line for the operator once a form feed has
  /// waited kWaitShownSeconds for the print command: what it waits for, and
  /// that ESC ends the wait. Never called from the destructor.
  void setShowWait(std::function<void(const std::string&)> showWait) override {
    showWait_ = std::move(showWait);
  }
  /// Long enough that a print command that ends at once shows no line.
  static constexpr double kWaitShownSeconds = 0.5;

 private:
  void spool(const std::string& bytes);
  /// Moves the pending bytes into the spool file; false when it cannot.
  bool flushPending();
  /// Hands the document to the destination; false with why it was not
  /// printed in *err.
  bool deliver(std::string* err);
  bool runCommand(const std::string& command, std::string* err);
  bool appendTo(const std::string& path, std::string* err);
  /// Copies the document into a new PRINTnnn.TXT and sets *name to it.
  bool keep(std::string* name, std::string* err);
  void endDocument();
  void reapLeftovers();

  std::string destination_;
  std::vector<std::string> kept_;  ///< the documents keep() has made
  double commandSeconds_;
  std::function<bool()> wantsOut_;
  std::function<void(const std::string&)> showWait_;
  PrintFormatter format_;
  bool open_ = false;  ///< a document has begun
  int spoolFd_ = -1;
  off_t spoolSize_ = 0;     ///< whole bytes in the spool file
  std::string spoolError_;  ///< why the spool file takes no more
  std::string pending_;     ///< document bytes not yet in the spool file
  PrintNotices notices_;
  /// What a stop signal kept from the screen, for standard error at the end.
  std::string endingNotice_;
  std::string title_;             ///< of the running document
  bool runsOn_ = false;           ///< the last document's command had not ended
  std::vector<pid_t> leftovers_;  ///< commands still running
};

#endif  // PLATFORM_POSIX_PRINTER_H_
