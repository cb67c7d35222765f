#include "platform/win32/win32_console.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "testing/fake_serial_port.h"

namespace {

/// An anonymous pipe; either end closed when the object ends.
struct Pipe {
  Pipe() { EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16)); }
  ~Pipe() {
    closeWrite();
    if (readEnd != nullptr) CloseHandle(readEnd);
  }
  void send(const std::string& bytes) {
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(writeEnd, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
    EXPECT_EQ(bytes.size(), n);
  }
  void closeWrite() {
    if (writeEnd != nullptr) CloseHandle(writeEnd);
    writeEnd = nullptr;
  }
  /// What has arrived so far, without waiting.
  std::string received() {
    std::string out;
    DWORD ready = 0;
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &ready, nullptr) && ready > 0) {
      std::string buf(ready, '\0');
      DWORD n = 0;
      if (!ReadFile(readEnd, buf.data(), ready, &n, nullptr)) break;
      out += buf.substr(0, n);
    }
    return out;
  }
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
};

std::vector<Key> keys(Win32Console& console, size_t count) {
  std::vector<Key> out;
  while (out.size() < count && console.waitForKeyOrPort(nullptr)) out.push_back(console.takeKey());
  return out;
}

TEST(Win32ConsoleTest, PipedBytesAreTheKeysOfTheLinuxConsole) {
  Pipe in, out;
  Win32Console console(in.readEnd, out.writeEnd);
  EXPECT_EQ("", console.error());
  in.send("a\x1b[A\x1bOP\x1b[3~\x1b");
  in.closeWrite();
  EXPECT_EQ((std::vector<Key>{"a", Key("\0A", 2), Key("\0P", 2), Key("\0~", 2), "\x1b"}),
            keys(console, 5));
}

TEST(Win32ConsoleTest, PipedInputTakesCrLfAsOneEnterAndEndsTheProgramAtItsEnd) {
  Pipe in, out;
  Win32Console console(in.readEnd, out.writeEnd);
  in.send("abc\r\nde\ny\r\n\r\r\nlast");
  in.closeWrite();
  EXPECT_EQ("abc", console.readLine());
  EXPECT_EQ("de", console.readLine());
  EXPECT_EQ(std::vector<Key>({"y", "\r", "\r", "\r"}), keys(console, 4));
  EXPECT_EQ(-1, console.stopStatus());
  EXPECT_EQ("last", console.readLine());  // cut short by the end of input
  EXPECT_EQ(0, console.stopStatus());
  EXPECT_FALSE(console.waitForKeyOrPort(nullptr));
  EXPECT_EQ("", console.takeKey());
}

TEST(Win32ConsoleTest, OutputIsTheLinuxBytesHeldBackUntilAWaitOrAFlush) {
  Pipe in, out;
  Win32Console console(in.readEnd, out.writeEnd);
  console.clearScreen();
  console.print("A > ");
  console.beep();
  console.printLine("B");
  EXPECT_EQ("", out.received());
  console.flush();
  EXPECT_EQ("\x1b[H\x1b[2JA > \aB\n", out.received());

  // Shown before a wait that blocks: the operator answers what he sees.
  console.printLine("Touch any key when ready.");
  std::string seen;
  std::thread operatorAtTheKeyboard([&] {
    for (int i = 0; i < 2000 && seen.find("ready.") == std::string::npos; ++i) {
      seen += out.received();
      Sleep(1);
    }
    in.send("k");
  });
  EXPECT_TRUE(console.waitForKeyOrPort(nullptr));
  operatorAtTheKeyboard.join();
  EXPECT_EQ("Touch any key when ready.\n", seen);
  EXPECT_EQ("k", console.takeKey());

  // A stream of lines goes out in blocks, and the rest at the end.
  const std::string line(99, 'x');
  for (int i = 0; i < 100; ++i) console.printLine(line);
  size_t arrived = out.received().size();
  EXPECT_GE(arrived, 100u * 100 - 4096);
  EXPECT_LT(arrived, 100u * 100);
  console.restore();
  EXPECT_EQ(100u * 100, arrived + out.received().size());
}

TEST(Win32ConsoleTest, AWaitEndsForThePortOrItsTime) {
  Pipe in, out;
  Win32Console console(in.readEnd, out.writeEnd);
  FakeSerialPort port;
  std::string err;
  ASSERT_TRUE(port.open("COM1", &err));
  EXPECT_TRUE(console.waitForKeyOrPort(&port, 30));  // the time has passed
  EXPECT_EQ(-1, console.stopStatus());
  port.deliver("1\r\n");
  EXPECT_TRUE(console.waitForKeyOrPort(&port));
  EXPECT_EQ("", console.takeKey());
  // Nothing tells of room in a port's queue: the wait ends for another try.
  EXPECT_TRUE(console.waitForKeyOrRoom(&port));
  EXPECT_EQ(-1, console.stopStatus());
  // The end of the keyboard input ends both waits.
  in.closeWrite();
  EXPECT_FALSE(console.waitForKeyOrRoom(&port));
  EXPECT_EQ(0, console.stopStatus());
}

}  // namespace
