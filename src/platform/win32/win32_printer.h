#ifndef PLATFORM_WIN32_PRINTER_H_
#define PLATFORM_WIN32_PRINTER_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/document_printer.h"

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
/// The documents themselves go as DocumentPrinter says, as on Linux: a
/// spool file while one runs, the destination at the form feed, PRINTnnn.TXT
/// in the working folder for one that cannot be printed (no default printer,
/// a printer that refuses the job, no such command, the command fails, a
/// write error). The form feed waits at most
/// `commandSeconds` for a command, less when setOperatorWantsOut() says so; a
/// command that has not ended by then runs on, and its document is kept.
class Win32Printer : public DocumentPrinter {
 public:
  explicit Win32Printer(std::string destination, double commandSeconds = 30,
                        std::string documentName = "linkfix");
  /// Prints what a document that never got its form feed holds, waiting at
  /// most kEndingSeconds for a command; a document that cannot be printed is
  /// kept as PRINTnnn.TXT and standard error says so.
  ~Win32Printer() override;

  /// As PosixPrinter's; the Windows printer does not tell its wait for a
  /// print command on the screen yet, so the line is never shown.
  void setShowWait(std::function<void(const std::string&)>) override {}

 private:
  bool openSpool(std::string* err) override;
  bool appendToSpool(const std::string& bytes, std::string* err) override;
  bool deliverSpool(std::string* err) override;
  int keepAs(const char* name, const std::string& pending, std::string* err) override;
  void closeSpool() override;
  void reapLeftovers() override;
  void tellAtTheEnd(const std::string& text) override;

  bool runCommand(const std::string& command, std::string* err);
  bool printOnSpooler(std::string* err);
  bool appendTo(const std::string& path, std::string* err);

  std::string documentName_;
  HANDLE spool_ = INVALID_HANDLE_VALUE;
  std::vector<HANDLE> leftovers_;  ///< commands still running
};

#endif  // PLATFORM_WIN32_PRINTER_H_
