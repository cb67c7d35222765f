#include "platform/win32/win32_console_writer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

namespace {

/// A console stand-in that takes a block only when the test lets it.
struct SlowConsole {
  SlowConsole() : go(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~SlowConsole() { CloseHandle(go); }
  void take(const std::string& block) {
    ++begun;
    WaitForSingleObject(go, INFINITE);
    shown += block;
    ++taken;
  }
  HANDLE go;
  std::atomic<int> begun{0};
  std::atomic<int> taken{0};
  std::string shown;
};

TEST(Win32ConsoleWriterTest, TheProgramGoesOnWhileTheConsoleTakesABlock) {
  SlowConsole console;
  Win32ConsoleWriter writer([&](const std::string& b) { console.take(b); });
  std::string block = "first\n";
  writer.write(block);
  EXPECT_EQ("", block);  // handed over
  for (int i = 0; i < 5000 && console.begun == 0; ++i) Sleep(1);
  EXPECT_EQ(1, console.begun);
  EXPECT_EQ(0, console.taken);  // the hand-over did not wait for the console

  // The next hand-over waits for the block before; wait() for the last.
  SetEvent(console.go);
  block = "second\n";
  writer.write(block);
  EXPECT_EQ(1, console.taken);
  writer.wait();
  EXPECT_EQ(2, console.taken);
  EXPECT_EQ("first\nsecond\n", console.shown);
}

TEST(Win32ConsoleWriterTest, EveryByteArrivesInOrderAndTheEndWritesTheLast) {
  std::string shown;
  int blocks = 0;
  std::string expected;
  {
    Win32ConsoleWriter writer([&](const std::string& b) {
      shown += b;
      ++blocks;
    });
    std::string block;
    for (int i = 0; i < 2000; ++i) {
      std::string line = std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'x') + "\n";
      expected += line;
      block += line;
      if (block.size() >= 4096) writer.write(block);
    }
    std::string empty;
    writer.write(empty);  // nothing to hand over: no block
    writer.write(block);
  }  // the writer ends: the last block has been written
  EXPECT_EQ(expected, shown);
  EXPECT_GT(blocks, 20);
}

}  // namespace
