/*
 * Feeds argument lists to parseZebsimOptions() and compares the resulting ZebsimOptions field by
 * field, then tries nameMatches() on star patterns. Settings of the simulated HP-71 are expected
 * in o.sim, its faults one level deeper in o.sim.faults, and those of the cable and files in o
 * itself. Refused command lines must give false and an exact error text that names the option and,
 * where one was given, its value.
 */
#include "sim/zebsim_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ZebsimOptionsTest, ReadsEveryOption) {
  ZebsimOptions o;
  std::string error;
  ASSERT_TRUE(parseZebsimOptions({"--store",     "DIR",
                                  "--read-only", "--link",
                                  "/tmp/com1",   "--log",
                                  "L",           "--trace",
                                  "T",           "--baud",
                                  "2400",        "--free-memory",
                                  "300",         "--name-error",
                                  "A*=ERR:No",   "--silent-after",
                                  "4",           "--cut-line",
                                  "5",           "--no-line-end",
                                  "6",           "--garbage-line",
                                  "7",           "--quiet-ms",
                                  "40",          "--empty-line-ms",
                                  "900"},
                                 &o, &error))
      << error;
  EXPECT_EQ("DIR", o.storeDir);
  EXPECT_TRUE(o.readOnly);
  EXPECT_EQ("/tmp/com1", o.linkPath);
  EXPECT_EQ("L", o.logPath);
  EXPECT_EQ("T", o.tracePath);
  EXPECT_EQ(2400, o.baud);
  EXPECT_EQ(300, o.sim.freeMemory);
  // Stops the test here unless one rule was stored, because the next two lines index element 0.
  // The argument "A*=ERR:No" is split at the equals sign, and the colon stays in the text.
  ASSERT_EQ(1u, o.sim.nameErrors.size());
  EXPECT_EQ("A*", o.sim.nameErrors[0].pattern);
  EXPECT_EQ("ERR:No", o.sim.nameErrors[0].text);
  EXPECT_EQ(4, o.sim.faults.silentAfter);
  EXPECT_EQ(5, o.sim.faults.cutLine);
  EXPECT_EQ(6, o.sim.faults.noLineEnd);
  EXPECT_EQ(7, o.sim.faults.garbageLine);
  EXPECT_EQ(40, o.quietMs);
  EXPECT_EQ(900, o.emptyLineMs);
  EXPECT_FALSE(o.help);
}

TEST(ZebsimOptionsTest, SilentMeansNoAnswerAtAll) {
  ZebsimOptions o;
  std::string error;
  ASSERT_TRUE(parseZebsimOptions({"--silent"}, &o, &error));
  // Zero is a working setting here, not "unset": the silence begins before the first reply.
  EXPECT_EQ(0, o.sim.faults.silentAfter);
}

TEST(ZebsimOptionsTest, ReadsTheCablesFlipsAndTheNumbers) {
  ZebsimOptions o;
  std::string error;
  ASSERT_TRUE(parseZebsimOptions({}, &o, &error));
  EXPECT_FALSE(o.flipToHp71.any());
  EXPECT_FALSE(o.flipToPc.any());
  EXPECT_FALSE(o.sim.storeNumbers);
  ASSERT_TRUE(parseZebsimOptions(
      {"--flip-to-hp71", "12,40", "--flip-to-pc", "rate:0.001", "--flip-seed", "99", "--numbers"},
      &o, &error))
      << error;
  EXPECT_EQ((std::vector<uint64_t>{12, 40}), o.flipToHp71.positions);
  EXPECT_DOUBLE_EQ(0.001, o.flipToPc.rate);
  EXPECT_EQ(99u, o.flipSeed);
  EXPECT_TRUE(o.sim.storeNumbers);
  // Checked before the third parse, while the option has not been given. Unset has to be -1
  // because 0 is a legal value, as the next parse shows.
  EXPECT_EQ(-1, o.stopReadingAfter);
  EXPECT_EQ(0, o.stopReadingMs);
  ASSERT_TRUE(
      parseZebsimOptions({"--stop-reading-after", "0", "--stop-reading-ms", "2500"}, &o, &error));
  EXPECT_EQ(0, o.stopReadingAfter);
  EXPECT_EQ(2500, o.stopReadingMs);
}

TEST(ZebsimOptionsTest, RefusesBadCommandLines) {
  // The rows mark where the ranges end: --cut-line and --stop-reading-ms refuse 0, while
  // --stop-reading-after takes 0 and refuses -1. A flip rate of 2 is too high, and 0 is no flip
  // position.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--store"}, "--store needs a value"},
      {{"--log", "L", "--trace"}, "--trace needs a value"},
      {{"--baud", "fast"}, "bad value for --baud: fast"},
      {{"--cut-line", "0"}, "bad value for --cut-line: 0"},
      {{"--name-error", "NOEQUALS"}, "bad value for --name-error: NOEQUALS"},
      {{"--free-memory", "-1"}, "bad value for --free-memory: -1"},
      {{"--flip-to-hp71", "rate:2"}, "bad value for --flip-to-hp71: rate:2"},
      {{"--flip-to-pc", "0"}, "bad value for --flip-to-pc: 0"},
      {{"--flip-seed", "x"}, "bad value for --flip-seed: x"},
      {{"--stop-reading-after", "-1"}, "bad value for --stop-reading-after: -1"},
      {{"--stop-reading-ms", "0"}, "bad value for --stop-reading-ms: 0"},
  };
  for (const Case& c : cases) {
    ZebsimOptions o;
    // Declared inside the loop, so a message left by one row cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(parseZebsimOptions(c.args, &o, &error));
    EXPECT_EQ(c.error, error);
  }
}

TEST(NameMatchesTest, StarIsAnyRun) {
  EXPECT_TRUE(nameMatches("BAD*", "BAD"));
  EXPECT_TRUE(nameMatches("BAD*", "BADNAME"));
  EXPECT_TRUE(nameMatches("*X*", "AXB"));
  // A pattern has to cover the whole name: without a leading star "ABAD" fails at its first
  // letter, and without a trailing one "BADX" has a letter too many.
  EXPECT_FALSE(nameMatches("BAD*", "ABAD"));
  EXPECT_FALSE(nameMatches("BAD", "BADX"));
  EXPECT_TRUE(nameMatches("*", ""));
}

}  // namespace
