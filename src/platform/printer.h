#ifndef PLATFORM_PRINTER_H_
#define PLATFORM_PRINTER_H_

#include <string>

/// The line printer. Printed text has CR LF line ends; a line longer than 80
/// characters continues on the next printed line. A document runs from its
/// first printed text to its form feed. Abstract so it can be mocked out for
/// tests.
struct Printer {
  virtual ~Printer() {}
  /// Prints the text, then CR LF.
  virtual void printLine(const std::string& text) = 0;
  /// Prints the text and stays on the line.
  virtual void print(const std::string& text) = 0;
  /// Prints a form feed (code 12), which ends the document.
  virtual void formFeed() = 0;
  /// What the operator must be told about documents that could not be
  /// printed (lines separated by "\n"), once; "" when there is nothing.
  virtual std::string takeNotice() { return ""; }
};

/// Turns printer calls into the bytes the printer receives: CR LF line ends,
/// a new line after every 80 characters, form feeds.
class PrintFormatter {
 public:
  std::string line(const std::string& text);
  std::string text(const std::string& text);
  std::string formFeed();

 private:
  int column_ = 0;
};

#endif  // PLATFORM_PRINTER_H_
