#include "link/exchange.h"

#include <gtest/gtest.h>

#include "testing/test_program.h"

namespace {

/// Records, for every write, the monotonic time at which it left.
struct TimedWrites {
  explicit TimedWrites(TestProgram& t) : t(t) {
    t.port.peer = [this](const std::string& bytes) {
      writes.push_back(bytes);
      times.push_back(this->t.clock.monotonic);
    };
  }
  TestProgram& t;
  std::vector<std::string> writes;
  std::vector<double> times;
};

TEST(ExchangeTest, TheAnswerLeavesOnlyAfterTheRequestAndTheFullPause) {
  TestProgram t;
  TimedWrites w(t);
  t.port.deliver("FIRST?\r\nNEXT?\r\nLAST\r\n");
  const double start = t.clock.monotonic;
  answerRequest(t.ctx, "12");
  answerRequest(t.ctx, "");
  ASSERT_EQ((std::vector<std::string>{"12\r\n", "\r\n"}), w.writes);
  EXPECT_GE(w.times[0] - start, 0.1);
  EXPECT_GE(w.times[1] - w.times[0], 0.1);  // each answer has its own pause
  EXPECT_EQ("LAST", t.link.receiveLine());  // each took exactly one line
}

TEST(ExchangeTest, ReceivePacedGivesTheLineAndEndsAfterThePause) {
  TestProgram t;
  t.port.deliver("+\r\nREST");
  const double start = t.clock.monotonic;
  EXPECT_EQ("+", receivePaced(t.ctx));
  EXPECT_GE(t.clock.monotonic - start, 0.1);
  EXPECT_EQ("", t.port.sent);  // it sends nothing itself
  t.port.deliver("\r\n");
  EXPECT_EQ("REST", t.link.receiveLine());  // what follows the line stays
}

TEST(ExchangeTest, ThePauseRunsFromTheLinesArrivalNotFromTheScreensEnd) {
  // A slow screen (a console that takes 40 ms to show the value) spends
  // part of the pause; the answer is not held back by it.
  TestProgram t;
  t.port.deliver("NORTH?\r\n");
  t.console.printLine("5000.1234");
  const double arrived = t.clock.monotonic;
  t.console.whileFlushing = [&] { t.clock.monotonic += 0.04; };
  receivePaced(t.ctx);
  EXPECT_NEAR(arrived + 0.1, t.clock.monotonic, 1e-9);
  t.console.whileFlushing = [&] { t.clock.monotonic += 0.2; };
  t.port.deliver("EAST?\r\n");
  const double second = t.clock.monotonic;
  receivePaced(t.ctx);  // a screen slower than the pause: no pause is left
  EXPECT_NEAR(second + 0.2, t.clock.monotonic, 1e-9);
}

TEST(ExchangeTest, WhatWasShownIsOnTheScreenDuringThePause) {
  // The console holds output back; a pause of the program's own is no wait
  // of the console's, so the screen must be flushed before it.
  TestProgram t;
  t.console.holdOutput();
  t.port.deliver("NORTH?\r\n");
  t.console.printLine("5000.1234");
  std::vector<std::string> shownWhilePausing;
  t.clock.whileSleeping = [&] { shownWhilePausing.push_back(t.console.shown()); };
  answerRequest(t.ctx, "5000.1234");
  ASSERT_FALSE(shownWhilePausing.empty());
  for (const std::string& shown : shownWhilePausing) EXPECT_EQ("5000.1234\n", shown);
}

}  // namespace
