#include "sim/hp71_on_cable.h"

#include <gtest/gtest.h>

namespace {

const char kConnectReply[] = "JOB12\r\n 12\r\n 16\r\nNOTES\r\n";  // 24 bytes

Hp71Store sampleStore() {
  Hp71Store store;
  store.currentCoordFile = "JOB12";
  store.currentTextFile = "NOTES";
  store.coordFiles["JOB12"].descWidth = 16;
  store.coordFiles["JOB12"].putPoint({12, "5010", "3010", "-999999", ""});
  store.textFiles["NOTES"].lines = {"HELLO"};
  return store;
}

/// Plays the PC and the device on a clock of its own: writes, then takes
/// every reply byte the moment it is due, until a reply has come whole (or
/// nothing more will come).
struct Pc {
  explicit Pc(Hp71OnCable& cable) : cable(cable) {}
  std::string write(const std::string& bytes) {
    cable.fromPc(now, bytes);
    std::string got;
    for (;;) {
      cable.advance(now);
      size_t due = cable.toPcDue(now);
      got.append(cable.toPcData(), due);
      if (due > 0) cable.sentToPc(now, due);
      if (!got.empty() && !cable.replying()) return got;
      double left = cable.timeLeft(now);
      if (left < 0) return got;
      now += left;
    }
  }
  Hp71OnCable& cable;
  double now = 1000.0;
};

// The time from the PC's write to the last byte of the reply is the bytes
// the HP-71 needs before it answers plus the reply, at the line's rate, plus
// the quiet that ends a data line without line end (30 ms) or the wait that
// makes an empty one (500 ms). The extra CR after a line crosses the reply.
TEST(Hp71OnCableTest, EachExchangeTakesTheCablesTime) {
  struct Step {
    std::string bytes, reply;
    size_t heard;  ///< bytes that reach the HP-71 before it answers
    double waitSeconds;
  } steps[] = {
      {"1\r\n", kConnectReply, 3, 0},
      {"8\r\n\r", "FILE NAME?\r\n", 3, 0},
      {"MEMO\r\n\r", "+\r\n", 6, 0},
      {" 9\r\n\r", "NEXT LINE?\r\n", 4, 0},
      {"AB", "NEXT LINE?\r\n", 2, 0.03},
      {"", "NEXT LINE?\r\n", 0, 0.5},
      {"?\r\n\r", "", 4, 0},
  };
  for (double rate : {0.0, 240.0, 10.0}) {
    Hp71Store store = sampleStore();
    Hp71Simulator hp71(store);
    Hp71OnCable cable(hp71, rate, QuietDetector(0.03, 0.5));
    Pc pc(cable);
    for (const Step& step : steps) {
      double start = pc.now;
      EXPECT_EQ(step.reply, pc.write(step.bytes)) << rate << " " << step.bytes;
      double bytes = step.heard + step.reply.size();
      double expected = step.waitSeconds + (rate > 0 ? bytes / rate : 0);
      EXPECT_NEAR(expected, pc.now - start, 1e-6) << rate << " " << step.bytes;
    }
    EXPECT_EQ((std::vector<std::string>{"AB", ""}), store.textFiles["MEMO"].lines) << rate;
  }
}

// A far end that stops reading in the middle of a data line: the bytes
// waiting in the device are no pause of the PC, so the line stays one line.
TEST(Hp71OnCableTest, AHeldQuietKeepsADataLineWhole) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Hp71OnCable cable(hp71, 0, QuietDetector(0.03, 0.5));
  Pc pc(cable);
  for (const char* line : {"1\r\n", "8\r\n\r", "MEMO\r\n\r", " 9\r\n\r"}) pc.write(line);
  cable.fromPc(pc.now, "AB");
  cable.advance(pc.now);
  cable.holdQuiet(true, pc.now);
  EXPECT_EQ(-1, cable.timeLeft(pc.now + 0.01));
  cable.advance(pc.now + 5);
  EXPECT_FALSE(cable.replying());
  cable.holdQuiet(false, pc.now + 5);
  EXPECT_NEAR(0.03, cable.timeLeft(pc.now + 5), 1e-9);
  pc.now += 5.01;
  EXPECT_EQ("NEXT LINE?\r\n", pc.write("CD"));
  pc.write("?\r\n\r");
  EXPECT_EQ(std::vector<std::string>{"ABCD"}, store.textFiles["MEMO"].lines);
}

TEST(Hp71OnCableTest, ALineReachesTheHp71WhenItsLastByteArrives) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Hp71OnCable cable(hp71, 240, QuietDetector());
  cable.fromPc(10.0, "1\r\n");
  EXPECT_NEAR(1 / 240.0, cable.timeLeft(10.0), 1e-9);
  cable.advance(10.0 + 2.9 / 240);
  EXPECT_EQ("1\r", hp71.transcript());
  EXPECT_FALSE(cable.replying());
  cable.advance(10.0 + 3 / 240.0);
  EXPECT_EQ("1\r\n", hp71.transcript());
  EXPECT_TRUE(cable.replying());
}

TEST(Hp71OnCableTest, FlippedBitsReachTheHp71AndThePc) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Hp71OnCable cable(hp71, 0, QuietDetector());
  FlipPlan toHp71, toPc;
  ASSERT_TRUE(parseFlipPlan("8", &toHp71));  // the O of JOB12
  ASSERT_TRUE(parseFlipPlan("2", &toPc));    // the O of the reply JOB12
  BitFlips flipsToHp71(toHp71, 1), flipsToPc(toPc, 1);
  cable.flipBits(&flipsToHp71, &flipsToPc);
  Pc pc(cable);
  std::string reply = pc.write("1\r\n");
  EXPECT_NE(kConnectReply, reply);
  EXPECT_EQ(std::string(kConnectReply).substr(2), reply.substr(2));
  pc.write("4\r\n");
  pc.write("JOB12\r\n");
  EXPECT_NE("1\r\n4\r\nJOB12\r\n", hp71.transcript());
  EXPECT_EQ("1\r\n4\r\nJ", hp71.transcript().substr(0, 7));
  std::vector<std::string> notes = cable.takeFlipNotes();
  ASSERT_EQ(2u, notes.size());
  EXPECT_EQ(0u, notes[0].find("to the PC: flipped bit ")) << notes[0];
  EXPECT_EQ(0u, notes[1].find("to the HP-71: flipped bit ")) << notes[1];
  EXPECT_TRUE(cable.takeFlipNotes().empty());
}

TEST(Hp71OnCableTest, ARepliesBytesFollowEachOtherAfterAnIdleSpell) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Hp71OnCable cable(hp71, 240, QuietDetector());
  double at = 500.0;  // long after the start: the line has been idle
  cable.fromPc(at, "1\r\n");
  double answered = at + 3 / 240.0;
  cable.advance(answered);
  struct Case {
    double bytesTime;
    size_t due;
  } cases[] = {{0.9, 0}, {1, 1}, {15.9, 15}, {16, 16}, {23.9, 23}, {24, 24}};
  for (const Case& c : cases)
    EXPECT_EQ(c.due, cable.toPcDue(answered + c.bytesTime / 240)) << c.bytesTime;
  EXPECT_NEAR(1 / 240.0, cable.timeLeft(answered), 1e-9);
}

TEST(Hp71OnCableTest, WithoutARateTheReplyIsThereAtOnce) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Hp71OnCable cable(hp71, 0, QuietDetector());
  cable.fromPc(10.0, "1\r\n");
  cable.advance(10.0);
  ASSERT_EQ(24u, cable.toPcDue(10.0));
  EXPECT_EQ(kConnectReply, std::string(cable.toPcData(), 24));
  EXPECT_EQ(-1, cable.timeLeft(10.0)) << "due bytes wait for the device, not for time";
}

}  // namespace
