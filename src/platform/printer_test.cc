/*
 * Checks wrapping and line ends on the bytes that a StringPrinter collects.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include "testing/string_printer.h"

TEST(PrinterTest, LinesEndInCrLfAndWrapAfter80Characters) {
  StringPrinter printer;
  std::string eighty(80, 'a');
  printer.printLine(eighty);
  printer.printLine(eighty + "bc");
  // 79 characters and then two more: "y" fills column 80 and "z" wraps, which shows that the
  // column lasts between calls.
  printer.print(std::string(79, 'x'));
  printer.print("yz");
  printer.printLine("");
  printer.printLine("");
  printer.formFeed();
  EXPECT_EQ(eighty + "\r\n" + eighty + "\r\nbc\r\n" + std::string(79, 'x') + "y\r\nz\r\n\r\n\f",
            printer.out);
}
