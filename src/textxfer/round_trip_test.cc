// The two transfers against the simulated HP-71, in process.

#include <gtest/gtest.h>

#include "testing/scratch_dir.h"
#include "testing/simulated_hp71.h"
#include "testing/test_program.h"
#include "textxfer/receive_text_file.h"
#include "textxfer/send_text_file.h"

namespace {

TEST(RoundTripTest, TextFileSentAndReceivedBackIsIdenticalLineByLine) {
  ScratchDir dir;
  // (A line "?" would end the stream back: the link has no way to carry it.)
  const std::string lines = "JOB 12  NORTH FIELD\r\n\r\n  indented, trailing  \r\n\tTAB\r\n" +
                            std::string(100, 'W') + "\r\nLAST";
  // LAST has no line end here but comes back with one, since the writer puts CR LF after every
  // line; hence the added "\r\n" in the comparison.
  dir.write("out.txt", lines);
  TestProgram t;
  SimulatedHp71 sim(t);
  sim.store.textFiles["MEMO"].lines = {"OLD"};
  t.console.typeLine("out.txt");
  t.console.typeLine("memo");
  t.console.type("Y");  // MEMO exists on the HP-71
  t.console.typeLine("memo");
  t.console.typeLine("back.txt");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ(lines + "\r\n", dir.read("BACK.TXT"));
  // A byte left over here would be taken for the answer to the next command.
  EXPECT_EQ(0u, t.port.available());
  EXPECT_EQ(t.port.sent, sim.hp71.transcript());
}

TEST(RoundTripTest, ChecksOfVerifyShowTheirOwnProgressLine) {
  ScratchDir dir;
  dir.write("out.txt", "ONE\r\nTWO\r\n");
  TestProgram t;
  t.ctx.verify = true;
  SimulatedHp71 sim(t);
  t.console.typeLine("out.txt");
  t.console.typeLine("memo");
  t.console.typeLine("memo");
  t.console.typeLine("back.txt");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ(-1, t.run([&] { receiveTextFile(t.ctx); }));
  EXPECT_EQ("ONE\r\nTWO\r\n", dir.read("BACK.TXT"));
  // Each check counts what it compares: the sent file's bytes, the first
  // reading's lines.
  const std::vector<std::string>& shown = t.console.progress();
  // Gives the earliest progress text with this start, or "" when there is none, so that a missing
  // line fails the comparison.
  auto first = [&](const std::string& start) {
    for (const std::string& text : shown)
      if (text.rfind(start, 0) == 0) return text;
    return std::string();
  };
  // Both checks show texts that start this way; the upload ran first, so its count in bytes is
  // found: two lines of 5 bytes each. The next search must name the lines to get past it.
  EXPECT_EQ("Checking MEMO: 0 of 10 bytes, 0%", first("Checking MEMO: 0 "));
  EXPECT_EQ("Checking MEMO: 0 of 2 lines, 0%", first("Checking MEMO: 0 of 2 lines"));
  EXPECT_FALSE(t.console.progressShowing());
}

TEST(RoundTripTest, HopelessUploadsLeaveTheLinkInStep) {
  ScratchDir dir;
  dir.write("BIG.TXT", std::string(3000, 'B'));
  dir.write("GONE.TXT", "A\r\n");
  SimOptions options;
  options.freeMemory = 2000;
  TestProgram t;
  SimulatedHp71 sim(t, {}, options);
  // Wraps the simulator's own handler, copied into `attached` before the port's is replaced.
  // GONE.TXT is deleted as soon as its HP-71 name has been sent, before the simulator answers, so
  // the file vanishes in the middle of the dialogue.
  t.port.peer = [&, attached = t.port.peer](const std::string& bytes) {
    if (bytes == "GONE\r\n\r") std::remove("GONE.TXT");
    attached(bytes);
  };
  t.console.typeLine("big.txt");
  t.console.typeLine("big");
  t.console.type(" ");
  t.console.typeLine("gone.txt");
  t.console.typeLine("gone");
  t.console.type(" ");
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  EXPECT_EQ(-1, t.run([&] { sendTextFile(t.ctx); }));
  // BIG, with 3000 characters for 2000 bytes of memory, leaves no file behind, while GONE had
  // already been created and stays empty.
  EXPECT_FALSE(sim.store.exists("BIG"));
  ASSERT_TRUE(sim.store.exists("GONE"));
  EXPECT_TRUE(sim.store.textFile("GONE")->lines.empty());
  EXPECT_EQ(0u, t.port.available());
  // The HP-71 still obeys the next command.
  t.link.sendLine("2");
  // A leftover reply from either failed upload would be read here in place of the prompt.
  EXPECT_EQ("FILE NAME?", t.link.receiveLine());
}

}  // namespace
