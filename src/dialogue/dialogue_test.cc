/*
 * Runs the operator dialogue on a scripted console and a fake port, and compares the screens, the
 * answers and the exit status. Keys and lines are queued first; the call under test then uses them
 * up. Calls that should end the program go through TestProgram::run(), which hands back the
 * status.
 */
#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include "testing/test_program.h"

namespace {

// The length is given because the text begins with a zero byte, at which a plain C string would
// already end, leaving an empty key.
const std::string kArrowUp("\0A", 2);

TEST(DialogueTest, PendingMessageIsShownOnceWithABeep) {
  TestProgram t;
  t.ctx.pendingMessage = "Bad file name";
  showPendingMessage(t.ctx);
  // The first call emptied the message, so this one must neither beep nor print.
  showPendingMessage(t.ctx);
  EXPECT_EQ("\aBad file name\n\n", t.console.screen());
  EXPECT_EQ("", t.ctx.pendingMessage);
}

TEST(DialogueTest, APendingMessageOfSeveralLinesShowsEachOnALineOfItsOwn) {
  TestProgram t;
  t.ctx.pendingMessage = "Bad file name\nA.B.C has a second dot: a name has one at most.";
  showPendingMessage(t.ctx);
  EXPECT_EQ("\aBad file name\nA.B.C has a second dot: a name has one at most.\n\n",
            t.console.screen());
}

TEST(DialogueTest, PromptWithDefault) {
  EXPECT_EQ("Enter HP-71 text file (default = NOTES) > ",
            promptWithDefault("Enter HP-71 text file", "NOTES"));
  EXPECT_EQ("Enter HP-71 text file > ", promptWithDefault("Enter HP-71 text file", "?"));
}

TEST(DialogueTest, PromptLineEchoesAndReturnsTheLineWithoutItsEnd) {
  TestProgram t;
  t.console.typeLine("job12");
  t.console.typeLine("");
  EXPECT_EQ("job12", promptLine(t.ctx, "Name > "));
  EXPECT_EQ("", promptLine(t.ctx, "Name > "));
  EXPECT_EQ("Name > job12\nName > \n", t.console.screen());
}

TEST(DialogueTest, APortThatVanishesWhileAnAnswerIsTypedEndsTheProgram) {
  const struct {
    const char* when;
    bool atEnter;
  } cases[] = {{"before the answer is typed", false}, {"as Enter is pressed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    TestProgram t;
    t.console.type("job");
    auto vanish = [&t] { t.port.vanish("the device has hung up"); };
    if (c.atEnter) {
      t.console.atNextEnter(vanish);
    } else {
      vanish();
    }
    // When the port goes first, the read ends before this line is used and part of the script is
    // left over. When it goes at Enter, the whole line has been read, and the look at the port
    // after the read ends the program.
    t.console.typeLine("12");
    EXPECT_EQ(1, t.run([&] { promptLine(t.ctx, "Name > "); }));
    EXPECT_EQ("", t.port.sent);  // a gone device takes nothing
    // Nothing is made of a line typed for a port that has gone.
    EXPECT_EQ(!c.atEnter, !t.console.scriptUsedUp());
  }
}

TEST(DialogueTest, RedrawnQuestionRepeatsOnOtherKeys) {
  struct Case {
    std::vector<Key> keys;
    bool enterMeansYes;
    Answer answer;
    int screens;
  } cases[] = {
      {{"y"}, false, Answer::Yes, 1},
      {{"N"}, false, Answer::No, 1},
      {{"\r"}, true, Answer::Yes, 1},
      {{"\r", "x", kArrowUp, "\x1b", "n"}, false, Answer::No, 5},
  };
  for (const Case& c : cases) {
    TestProgram t;
    for (const Key& k : c.keys) t.console.typeKey(k);
    // The last case draws five screens: four for keys that do not answer, Enter among them since
    // enterMeansYes is false, and one for "n". The screen still holds a single question, as each
    // drawing clears it first.
    EXPECT_EQ(c.answer, askYesNoRedrawn(t.ctx, {"Question? (Y/N)"}, true, c.enterMeansYes));
    EXPECT_EQ(c.screens, t.console.clears());
    EXPECT_EQ("\aQuestion? (Y/N)\n", t.console.screen());
  }
}

TEST(DialogueTest, SilentQuestionPassesOverOtherKeysWithoutPrinting) {
  TestProgram t;
  t.console.type("x\r");
  t.console.typeKey(kArrowUp);
  t.console.type("Y");
  EXPECT_EQ(Answer::Yes, waitYesNo(t.ctx, "Do you wish to continue? (Y/N)"));
  EXPECT_EQ(0, t.console.clears());
  EXPECT_EQ("", t.console.transcript());
}

TEST(DialogueTest, EndedInputAtAKeyWaitRunsTheAbortSequence) {
  TestProgram t;
  // Nothing is queued, so the input ends at once: status 0, but the port is still sent the abort
  // text.
  EXPECT_EQ(0, t.run([&] { waitAnyKey(t.ctx); }));
  EXPECT_EQ("7\r\n", t.port.sent);
  TestProgram u;
  u.console.signalWhenDone(2);
  u.console.type("ab");
  // Signal 2 gives 130, the usual 128 plus the signal's number; the typed "ab" has no Enter and is
  // never returned.
  EXPECT_EQ(130, u.run([&] { promptLine(u.ctx, "> "); }));
  EXPECT_EQ("7\r\n", u.port.sent);
}

}  // namespace
