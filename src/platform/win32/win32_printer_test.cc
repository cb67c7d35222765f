#include "platform/win32/win32_printer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/// The test runs in a folder of its own, removed at the end with what the
/// printer left in it.
class Win32PrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH + 1];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "linkprint-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    GetCurrentDirectoryA(sizeof temp, temp);
    before_ = temp;
    SetCurrentDirectoryA(folder_.c_str());
  }
  void TearDown() override {
    SetCurrentDirectoryA(before_.c_str());
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder_ + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileA((folder_ + "\\" + entry.cFileName).c_str());
      while (FindNextFileA(find, &entry));
      FindClose(find);
    }
    // A print command that ran on may still hold the folder for a moment.
    for (int i = 0; i < 300 && !RemoveDirectoryA(folder_.c_str()); ++i) Sleep(10);
  }
  /// The print command stub, built beside the tests.
  static std::string stub() {
    const char* dir = std::getenv("LINK_BUILD_DIR");
    std::string path =
        std::string(dir != nullptr ? dir : ".") + "/src/testing/win32_print_stub.exe";
    // A Linux path, as wine's tests are given it, is on drive Z:.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
      if (c == '/') c = '\\';
    return path;
  }
  static void printDocument(Printer& printer, const std::string& first) {
    printer.printLine(first);
    printer.print(std::string(85, 'x'));
    printer.printLine("");
    printer.formFeed();
  }
  std::string folder_;
  std::string before_;
};

const std::string kDocument = "NOTES\r\n" + std::string(80, 'x') + "\r\nxxxxx\r\n\f";

TEST(Win32PrinterDefaultTest, WithoutAPrinterNamedDocumentsGoToTheDefaultPrinter) {
  EXPECT_EQ("", defaultPrinterDestination());  // the spooler's default printer
}

TEST_F(Win32PrinterTest, FileDestinationGetsEveryDocumentAppendedByteForByte) {
  Win32Printer printer("listing.txt");
  printDocument(printer, "NOTES");
  printDocument(printer, "NOTES");
  EXPECT_EQ(kDocument + kDocument, fileBytes("listing.txt"));
  EXPECT_EQ("", printer.takeNotice());
}

TEST_F(Win32PrinterTest, CommandGetsTheDocumentOnItsStandardInput) {
  Win32Printer printer("|\"" + stub() + "\" printed.txt");
  printDocument(printer, "NOTES");
  EXPECT_EQ(kDocument, fileBytes("printed.txt"));
  printDocument(printer, "NOTES");
  EXPECT_EQ(kDocument + kDocument, fileBytes("printed.txt"));
  EXPECT_EQ("", printer.takeNotice());
  EXPECT_FALSE(exists("PRINT001.TXT"));
}

TEST_F(Win32PrinterTest, FailuresKeepTheDocumentAndAreToldOnce) {
  struct Case {
    std::string destination;
    std::string firstLine;  ///< of the notice
  } cases[] = {
      {"|exit 3", "The printer failed: \"exit 3\" ended with exit status 3."},
      {"|\"" + stub() + "\" --fail \"printer on fire\"", "The printer failed: printer on fire."},
      {"|   ", "The printer failed: no print command given."},
      {"no-such-folder\\listing.txt", "The printer failed: no-such-folder\\listing.txt: "},
  };
  int kept = 0;
  for (const Case& c : cases) {
    Win32Printer printer(c.destination);
    printDocument(printer, "NOTES");
    std::string name = "PRINT00" + std::to_string(++kept) + ".TXT";
    std::string notice = printer.takeNotice();
    EXPECT_EQ(0u, notice.find(c.firstLine)) << c.destination << ": " << notice;
    EXPECT_NE(std::string::npos, notice.find("\nThe document is kept in " + name + ".")) << notice;
    EXPECT_EQ(kDocument, fileBytes(name)) << c.destination;
    EXPECT_EQ("", printer.takeNotice());
  }
}

TEST_F(Win32PrinterTest, ACommandThatHangsRunsOnAndItsDocumentIsKept) {
  Win32Printer printer("|\"" + stub() + "\" --sleep 1500", 0.2);
  bool asked = false;
  printer.setOperatorWantsOut([&] {
    asked = true;
    return false;
  });
  printDocument(printer, "NOTES");
  EXPECT_TRUE(asked);
  EXPECT_EQ("The printer failed: \"\"" + stub() +
                "\" --sleep 1500\" has not finished.\n"
                "The document is kept in PRINT001.TXT.\n"
                "The print command goes on: the document may still come out.",
            printer.takeNotice());
  EXPECT_EQ(kDocument, fileBytes("PRINT001.TXT"));
}

TEST_F(Win32PrinterTest, TheOperatorEndsTheWaitForACommand) {
  Win32Printer printer("|\"" + stub() + "\" --sleep 1500", 30);
  printer.setOperatorWantsOut([] { return true; });
  DWORD start = GetTickCount();
  printDocument(printer, "NOTES");
  EXPECT_LT(GetTickCount() - start, 1400u);
  EXPECT_NE(std::string::npos, printer.takeNotice().find("has not finished"));
}

TEST_F(Win32PrinterTest, ADocumentWithoutItsFormFeedIsPrintedAtTheEnd) {
  {
    Win32Printer printer("listing.txt");
    printer.printLine("cut short");
  }
  EXPECT_EQ("cut short\r\n\f", fileBytes("listing.txt"));
}

TEST_F(Win32PrinterTest, WithoutADefaultPrinterTheDocumentIsKept) {
  wchar_t name[512];
  DWORD size = 512;
  if (GetDefaultPrinterW(name, &size))
    GTEST_SKIP() << "this system has a default printer: the test would print a page";
  Win32Printer printer(defaultPrinterDestination());
  printDocument(printer, "NOTES");
  EXPECT_EQ(
      "The printer failed: Windows has no default printer.\n"
      "The document is kept in PRINT001.TXT.",
      printer.takeNotice());
  EXPECT_EQ(kDocument, fileBytes("PRINT001.TXT"));
}

}  // namespace
