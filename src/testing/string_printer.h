#ifndef TESTING_STRING_PRINTER_H_
#define TESTING_STRING_PRINTER_H_

#include <string>
#include <utility>
#include <vector>

#include "platform/printer.h"

/// Printer test double: collects the bytes a printer would receive.
class StringPrinter : public Printer {
 public:
  void printLine(const std::string& text) override { out += format_.line(text); }
  void print(const std::string& text) override { out += format_.text(text); }
  void formFeed() override { out += format_.formFeed(); }
  std::string takeNotice() override { return std::exchange(notice, ""); }
  void setTitle(const std::string& title) override { titles.push_back(title); }

  std::string out;
  /// Every title given, in order.
  std::vector<std::string> titles;
  /// What takeNotice() hands over next.
  std::string notice;

 private:
  PrintFormatter format_;
};

#endif  // TESTING_STRING_PRINTER_H_
