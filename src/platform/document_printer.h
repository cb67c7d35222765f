#ifndef PLATFORM_DOCUMENT_PRINTER_H_
#define PLATFORM_DOCUMENT_PRINTER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/print_notice.h"
#include "platform/printer.h"

/// The document policy of the machine's printers, the same on every system.
///
/// While a document runs, its text only collects in a spool file (held in
/// memory until kSpoolChunk bytes can go at once), so that printing never
/// holds up the reading of the serial port; at the form feed the document
/// goes to the destination. A document that cannot be printed is kept in
/// PRINTnnn.TXT in the working folder, and takeNotice() says so, once; while
/// the program is ending (ending()) that notice goes to standard error when
/// the printer ends instead. Without room for the spool file the rest of the
/// document stays in memory, the spool file keeping its whole chunks only.
/// A document that never got its form feed is printed as the printer ends,
/// waiting at most kEndingSeconds for a command; a failure is then told on
/// standard error.
///
/// Each system gives only its calls: the spool file, the delivery, a file
/// kept, the commands still running and standard error (the seam below).
class DocumentPrinter : public MachinePrinter {
 public:
  static constexpr double kEndingSeconds = 2;
  /// The pending bytes that go to the spool file at once.
  static constexpr size_t kSpoolChunk = 65536;

  DocumentPrinter(const DocumentPrinter&) = delete;
  DocumentPrinter& operator=(const DocumentPrinter&) = delete;

  void printLine(const std::string& text) override;
  void print(const std::string& text) override;
  void formFeed() override;
  std::string takeNotice() override;
  std::string destinationFile() const override {
    return destination_.empty() || destination_[0] == '|' ? "" : destination_;
  }
  std::vector<std::string> keptDocuments() const override { return kept_; }
  void setOperatorWantsOut(std::function<bool()> wantsOut) override {
    wantsOut_ = std::move(wantsOut);
  }

 protected:
  /// `commandSeconds`: how long the form feed waits for a print command to
  /// end before it keeps the document and lets the command run on.
  DocumentPrinter(std::string destination, double commandSeconds);

  /// The end of the printer, which each system's destructor calls first:
  /// tells what the ending kept from the screen and prints a document left
  /// without its form feed.
  void endPrinting();

  /// Creates the spool file of a new document; false with the system's
  /// reason in *err.
  virtual bool openSpool(std::string* err) = 0;
  /// Appends `bytes` to the spool file whole, or leaves the file as it was;
  /// false with the reason in *err.
  virtual bool appendToSpool(const std::string& bytes, std::string* err) = 0;
  /// Hands the spool file to destination_; false with why it was not
  /// printed in *err. A command that runs on sets runsOn_.
  virtual bool deliverSpool(std::string* err) = 0;
  /// Creates the file `name`, which must not exist yet, and writes the spool
  /// file (when one is open) and then `pending` into it: 1 when done, 0 when
  /// `name` exists, -1 with the reason in *err.
  virtual int keepAs(const char* name, const std::string& pending, std::string* err) = 0;
  /// Closes the spool file, when one was made: the document is over.
  virtual void closeSpool() = 0;
  /// Lets go of the print commands that have ended.
  virtual void reapLeftovers() = 0;
  /// Whether the program is ending, so that no screen is left to tell of a
  /// failure.
  virtual bool ending() const { return false; }
  /// Shows `text` on standard error, for the last words of the program.
  virtual void tellAtTheEnd(const std::string& text) = 0;

  std::string destination_;
  double commandSeconds_;
  std::function<bool()> wantsOut_;
  bool runsOn_ = false;  ///< the last document's command had not ended

 private:
  void spool(const std::string& bytes);
  /// Moves the pending bytes into the spool file; false when it cannot.
  bool flushPending();
  bool deliver(std::string* err);
  /// Copies the document into a new PRINTnnn.TXT and sets *name to it.
  bool keep(std::string* name, std::string* err);
  /// Tells why the document was not printed, the failure being `failure`.
  std::string failedNotice(const std::string& failure, bool runsOn);
  void endDocument();

  PrintFormatter format_;
  bool open_ = false;       ///< a document has begun
  bool spoolOpen_ = false;  ///< its spool file was made
  std::string spoolError_;  ///< why the spool file takes no more
  std::string pending_;     ///< document bytes not yet in the spool file
  PrintNotices notices_;
  /// What the ending kept from the screen, for standard error at the end.
  std::string endingNotice_;
  std::vector<std::string> kept_;  ///< the documents keep() has made
};

#endif  // PLATFORM_DOCUMENT_PRINTER_H_
