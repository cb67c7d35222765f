/*
 * Checks the bytes ZebOutput queues for a cut line and without faults, and that the garbage cannot
 * bring a line end of its own.
 */
#include "sim/zeb_output.h"

#include <gtest/gtest.h>

namespace {

TEST(ZebOutputTest, CutLineStopsHalfwayAndSilencesTheRest) {
  struct Case {
    // The longer half is sent, so "+" goes out whole but without CR LF.
    std::string text, sent;
  } cases[] = {{"ABCD", "AB"}, {"ABC", "AB"}, {"+", "+"}, {"", ""}};
  for (const Case& c : cases) {
    SimFaults faults;
    faults.cutLine = 1;
    ZebOutput out(faults);
    out.sendLine(c.text);
    out.sendLine("NEXT");
    EXPECT_EQ(c.sent, out.take()) << c.text;
    EXPECT_TRUE(out.silent());
    // The swallowed "NEXT" counts too.
    EXPECT_EQ(2, out.linesSent());
  }
}

TEST(ZebOutputTest, NoFaultSendsEveryLineWithCrLf) {
  ZebOutput out{SimFaults{}};
  out.sendLine("A");
  out.sendLine("");
  EXPECT_EQ("A\r\n\r\n", out.take());
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(out.silent());
}

TEST(ZebOutputTest, GarbageHoldsNoCrLf) {
  std::string garbage(kGarbage, kGarbageSize);
  EXPECT_EQ(std::string::npos, garbage.find("\r\n"));
  EXPECT_NE(std::string::npos, garbage.find('\0'));
}

}  // namespace
