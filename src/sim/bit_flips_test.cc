/*
 * Checks the plan parser case by case and then runs flips over fixed byte strings, comparing what
 * went in with what came out. A shared helper finds the changed bytes and at the same time checks
 * that none has more than one bit changed. The expected values name positions but not bits, since
 * the bit follows from the seed.
 */
#include "sim/bit_flips.h"

#include <gtest/gtest.h>

namespace {

TEST(BitFlipsTest, ReadsPlans) {
  struct Case {
    std::string text;
    bool ok;
    double rate;
    std::vector<uint64_t> positions;
  } cases[] = {
      {"rate:0.001", true, 0.001, {}},
      {"rate:1", true, 1, {}},
      {"rate:.5", true, 0.5, {}},
      {"7", true, 0, {7}},
      {"30,7,30", true, 0, {7, 30}},  // in order, each once
      {"rate:1.5", false, 0, {}},
      {"rate:", false, 0, {}},
      {"rate:-0.1", false, 0, {}},
      {"0", false, 0, {}},
      {"7,", false, 0, {}},
      {"", false, 0, {}},
      {"x", false, 0, {}},
  };
  for (const Case& c : cases) {
    FlipPlan plan;
    EXPECT_EQ(c.ok, parseFlipPlan(c.text, &plan)) << c.text;
    // A refused text leaves nothing to compare.
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(c.rate, plan.rate) << c.text;
    EXPECT_EQ(c.positions, plan.positions) << c.text;
  }
}

/// The positions of the bytes that differ, from 1.
std::vector<uint64_t> differences(const std::string& a, const std::string& b) {
  std::vector<uint64_t> at;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    unsigned x = static_cast<unsigned char>(a[i] ^ b[i]);
    // x & (x - 1) clears the lowest set bit, so it is 0 for a single one: 4 & 3 is 0, but 6 & 5 is
    // 4.
    EXPECT_EQ(0u, x & (x - 1)) << "more than one bit at " << i + 1;
    at.push_back(i + 1);
  }
  return at;
}

TEST(BitFlipsTest, PositionsCountAcrossPiecesAndFlipOneBitEach) {
  FlipPlan plan;
  ASSERT_TRUE(parseFlipPlan("3,5,9", &plan));
  BitFlips flips(plan, 42);
  const std::string sent = "5012.77000000";
  // Byte 3 lies in the first piece, 5 and 9 in the second; 5 is its very first byte, so a count
  // restarted at each call would show.
  std::string a = sent.substr(0, 4), b = sent.substr(4);
  std::vector<std::string> told;
  flips.apply(&a, &told);
  flips.apply(&b, &told);
  EXPECT_EQ((std::vector<uint64_t>{3, 5, 9}), differences(sent, a + b));
  ASSERT_EQ(3u, told.size());
  EXPECT_NE(std::string::npos, told[0].find("of byte 3: 49 became ")) << told[0];
  EXPECT_EQ(sent.size(), flips.bytesSeen());
}

TEST(BitFlipsTest, TheSeedAloneDecidesWhatARateFlips) {
  const std::string sent(20000, '5');
  auto run = [&](uint64_t seed) {
    FlipPlan plan;
    plan.rate = 0.01;
    BitFlips flips(plan, seed);
    std::string bytes = sent;
    flips.apply(&bytes);
    return bytes;
  };
  std::string first = run(7);
  EXPECT_EQ(first, run(7));
  EXPECT_NE(first, run(8));
  // Of 20000 bytes 200 hits are expected; the bounds leave 50 either way.
  size_t hits = differences(sent, first).size();
  // About one byte in a hundred.
  EXPECT_GT(hits, 150u);
  EXPECT_LT(hits, 250u);
}

TEST(BitFlipsTest, NoPlanChangesNothing) {
  BitFlips flips(FlipPlan{}, 1);
  std::string bytes = "1\r\n5000.1234\r\n";
  flips.apply(&bytes);
  EXPECT_EQ("1\r\n5000.1234\r\n", bytes);
}

}  // namespace
