#ifndef PLATFORM_POSIX_PRINTER_H_
#define PLATFORM_POSIX_PRINTER_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/document_printer.h"

/// The line printer of this system, from --printer DESTINATION:
/// - "|COMMAND": each document is one print job, handed to COMMAND (run by
///   /bin/sh) on its standard input; its output is kept off the screen. The
///   document's title is the shell's "$1"; a command whose first word is
///   `lp` gets it as `-t TITLE`, one of `lpr` as `-J TITLE`, unless the
///   command names a title itself;
/// - anything else: a file or device that documents are appended to.
///
/// The documents themselves go as DocumentPrinter says: a spool file while
/// one runs, the destination at the form feed, PRINTnnn.TXT in the working
/// directory for one that cannot be printed (no such command, the command
/// fails, a write error).
///
/// The form feed waits for a print command to end; a pending stop signal, or
/// the operator through setOperatorWantsOut(), ends that wait at once. A
/// command that has not ended by then runs on: its document is kept as one
/// that could not be printed, and the notice adds that it may still come out.
/// When a stop signal ended the wait, the program is ending: that notice goes
/// to standard error when the printer ends (after the terminal has been
/// given back) instead of to takeNotice().
class PosixPrinter : public DocumentPrinter {
 public:
  /// `commandSeconds`: how long the form feed waits for the command to end
  /// before it keeps the document and lets the command run on.
  explicit PosixPrinter(std::string destination, double commandSeconds = 30);
  /// Prints what a document that never got its form feed holds, waiting at
  /// most kEndingSeconds for the command; a document that cannot be printed
  /// is kept as PRINTnnn.TXT and standard error says so.
  ~PosixPrinter() override;

  void setTitle(const std::string& title) override { title_ = title; }

  /// The shell command that runs COMMAND for a document titled by "$1":
  /// COMMAND itself, with `-t "$1"` added for lp and `-J "$1"` for lpr.
  static std::string titledCommand(const std::string& command);

  /// `showWait` is given one line for the operator once a form feed has
  /// waited kWaitShownSeconds for the print command: what it waits for, and
  /// that ESC ends the wait. Never called from the destructor.
  void setShowWait(std::function<void(const std::string&)> showWait) override {
    showWait_ = std::move(showWait);
  }
  /// Long enough that a print command that ends at once shows no line.
  static constexpr double kWaitShownSeconds = 0.5;

 private:
  bool openSpool(std::string* err) override;
  bool appendToSpool(const std::string& bytes, std::string* err) override;
  bool deliverSpool(std::string* err) override;
  int keepAs(const char* name, const std::string& pending, std::string* err) override;
  void closeSpool() override;
  void reapLeftovers() override;
  /// A stop signal is pending.
  bool ending() const override;
  void tellAtTheEnd(const std::string& text) override;

  bool runCommand(const std::string& command, std::string* err);
  bool appendTo(const std::string& path, std::string* err);

  std::function<void(const std::string&)> showWait_;
  int spoolFd_ = -1;
  off_t spoolSize_ = 0;           ///< whole bytes in the spool file
  std::string title_;             ///< of the running document
  std::vector<pid_t> leftovers_;  ///< commands still running
};

#endif  // PLATFORM_POSIX_PRINTER_H_
