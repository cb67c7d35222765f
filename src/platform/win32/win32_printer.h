#ifndef PLATFORM_WIN32_PRINTER_H_
#define PLATFORM_WIN32_PRINTER_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/print_notice.h"
#include "platform/printer.h"

/// The printer of a Windows PC, from --printer DESTINATION:
/// - "" (no --printer): the Windows default printer, through the spooler:
///   each document is one print job named `documentName`, of plain text
///   that the spooler lays out on the page itself (data type TEXT), a form
///   feed starting a new page;
/// - "|COMMAND": each document is one job handed to COMMAND (run by the
///   command interpreter, %ComSpec%) on its standard input, in a console of
///   its own that is never shown; its output is kept off the screen;
/// - anything else: a file or device that documents are appended to.
///
/// As on Linux, a running document only collects in a spool file, so that
/// printing never holds up the reading of the serial port; at the form feed
/// the document goes to the destination. A document that cannot be printed
/// (no default printer, a printer that refuses the job, no such command,
/// the command fails, a write error) is kept in PRINTnnn.TXT in the working
/// folder, and takeNotice() says so, once. The form feed waits at most
/// `commandSeconds` for a command, less when setOperatorWantsOut() says so; a
/// command that has not ended by then runs on, and its document is kept.
class Win32Printer : public MachinePrinter {
 public:
  explicit Win32Printer(std::string destination, double commandSeconds = 30,
                        std::string documentName = "linkfix");
  /// Prints what a document that never got its form feed holds, waiting at
  /// most kEndingSeconds for a command; a document that cannot be printed is
  /// kept as PRINTnnn.TXT and standard error says so.
  ~Win32Printer() override;

  static constexpr double kEndingSeconds = 2;
  Win32Printer(const Win32Printer&) = delete;
  Win32Printer& operator=(const Win32Printer&) = delete;

  void printLine(const std::string& text) override;
  void print(const std::string& text) override;
  void formFeed() override;
  std::string takeNotice() override;
  std::string destinationFile() const override {
    return destination_.empty() || destination_[0] == '|' ? "" : destination_;
  }
  std::vector<std::string> keptDocuments() const override { return kept_; }

  /// `wantsOut` is asked again and again while a form feed waits for a print
  /// command (each time within a few milliseconds); true ends the wait. It is
  /// never asked from the destructor.
  void setOperatorWantsOut(std::function<bool()> wantsOut) override {
    wantsOut_ = std::move(wantsOut);
  }
  /// As PosixPrinter's; the Windows printer does not tell its wait for a
  /// print command on the screen yet, so the line is never shown.
  void setShowWait(std::function<void(const std::string&)>) override {}

 private:
  void spool(const std::string& bytes);
  bool flushPending();
  bool deliver(std::string* err);
  bool runCommand(const std::string& command, std::string* err);
  bool printOnSpooler(std::string* err);
  bool appendTo(const std::string& path, std::string* err);
  bool keep(std::string* name, std::string* err);
  void endDocument();
  void reapLeftovers();

  std::string destination_;
  std::vector<std::string> kept_;  ///< the documents keep() has made
  double commandSeconds_;
  std::string documentName_;
  std::function<bool()> wantsOut_;
  PrintFormatter format_;
  bool open_ = false;
  HANDLE spool_ = INVALID_HANDLE_VALUE;
  std::string spoolError_;
  std::string pending_;
  PrintNotices notices_;
  bool runsOn_ = false;
  std::vector<HANDLE> leftovers_;  ///< commands still running
};

#endif  // PLATFORM_WIN32_PRINTER_H_
