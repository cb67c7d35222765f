#ifndef PLATFORM_PRINTER_H_
#define PLATFORM_PRINTER_H_

#include <string>
#include <vector>

/// Where printed copies go, 80 characters to a printed line: lines end in
/// CR LF, and longer text wraps onto the next line. Everything from the first
/// text up to a form feed is one document. PosixPrinter prints on this
/// system; in tests a double keeps the bytes.
struct Printer {
  virtual ~Printer() {}
  /// Adds the text and CR LF to the document.
  virtual void printLine(const std::string& text) = 0;
  /// Adds the text without ending the line.
  virtual void print(const std::string& text) = 0;
  /// Adds a form feed (code 12) and so ends the document.
  virtual void formFeed() = 0;
  /// Names the document now being printed, or the next one if none is: the
  /// title of its print job ("NOTES.TXT"). The name lasts until the form feed.
  virtual void setTitle(const std::string& title) { (void)title; }
  /// Hands over, once, what the operator should hear about documents that
  /// failed to print (one line per "\n"); "" when all went well.
  virtual std::string takeNotice() { return ""; }
  /// The file that documents are appended to, as given; "" when they go to a
  /// command or to the system's printer. No transfer may take it for a file
  /// of its own.
  virtual std::string destinationFile() const { return ""; }
  /// The documents kept this run as PRINTnnn.TXT, by name, oldest first.
  virtual std::vector<std::string> keptDocuments() const { return {}; }
};

/// The destination of printed documents when the command line names none:
/// "|lp" on Linux; "" on Windows, where it stands for the default printer.
std::string defaultPrinterDestination();

/// Makes the bytes of a printed document from printer calls: wraps text after
/// 80 characters, ends lines in CR LF and turns formFeed() into code 12.
class PrintFormatter {
 public:
  std::string line(const std::string& text);
  std::string text(const std::string& text);
  std::string formFeed();

 private:
  int column_ = 0;
};

#endif  // PLATFORM_PRINTER_H_
