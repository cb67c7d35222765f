#ifndef TESTING_ESC_WHILE_PRINTING_H_
#define TESTING_ESC_WHILE_PRINTING_H_

#include <string>

#include "testing/fake_console.h"
#include "testing/string_printer.h"

/// A printer on which the operator presses ESC while the given line prints.
class EscWhilePrinting : public StringPrinter {
 public:
  EscWhilePrinting(FakeConsole& console, int line) : console_(console), line_(line) {}
  void printLine(const std::string& text) override {
    StringPrinter::printLine(text);
    if (++printed_ == line_) console_.pressDuringWait("\x1b");
  }

 private:
  FakeConsole& console_;
  int line_;
  int printed_ = 0;
};

#endif  // TESTING_ESC_WHILE_PRINTING_H_
