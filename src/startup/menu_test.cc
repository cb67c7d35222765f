/*
 * Runs the menu against a TestProgram whose keys are typed in advance, then checks the selection,
 * the screen, the number of clears and what went out on the port. Each script has to end in a key
 * the menu accepts or in ESC, since the menu loop passes over everything else.
 */
#include "startup/menu.h"

#include <gtest/gtest.h>

#include "testing/test_program.h"

namespace {

const char kMenu[] =
    "MENU\n\n"
    "1 - Send coordinates to HP-71\n"
    "2 - Receive coordinates from HP-71\n"
    "3 - Send text file to HP-71\n"
    "4 - Receive text file from HP-71\n"
    "5 - Send Halvorine figure files to HP-71\n"
    "6 - Receive Halvorine figure files from HP-71\n\n"
    "<ESC> = EXIT\n";

TEST(MenuTest, OtherKeysArePassedOverWithoutRedrawing) {
  TestProgram t;
  // "7" and "0" lie just outside the accepted range "1" to "6".
  t.console.type("70a\r ");
  // The length is given because the key starts with a zero byte, at which a plain C string would
  // end. Both two-byte keys fail the menu's size test.
  t.console.typeKey(std::string("\0A", 2));
  t.console.typeKey(std::string("\0[", 2));
  t.console.type("3");
  MenuSelection s = chooseFromMenu(t.ctx);
  EXPECT_EQ("3", s.menuChoice);
  EXPECT_FALSE(s.figureMode);
  EXPECT_EQ(1, t.console.clears());
  EXPECT_EQ(kMenu, t.console.screen());
}

TEST(MenuTest, FigureChoicesBecomeCoordinateChoices) {
  struct Case {
    const char* key;
    const char* choice;
    bool figureMode;
  } cases[] = {
      {"1", "1", false}, {"2", "2", false}, {"4", "4", false}, {"5", "1", true}, {"6", "2", true}};
  for (const Case& c : cases) {
    TestProgram t;
    t.console.type(c.key);
    MenuSelection s = chooseFromMenu(t.ctx);
    EXPECT_EQ(c.choice, s.menuChoice) << c.key;
    EXPECT_EQ(c.figureMode, s.figureMode) << c.key;
  }
}

TEST(MenuTest, EscSends7ClearsTheScreenAndEnds) {
  TestProgram t;
  t.console.type("x\x1b");
  // The status is the 0 that the menu hands to abortAndExit(); the "x" before ESC is passed over.
  EXPECT_EQ(0, t.run([&] { chooseFromMenu(t.ctx); }));
  EXPECT_EQ("7\r\n", t.port.sent);
  // One clear comes from drawing the menu, the second from the exit, which leaves the screen
  // empty.
  EXPECT_EQ(2, t.console.clears());
  EXPECT_EQ("", t.console.screen());
}

TEST(MenuTest, EveryTransferComesBackToTheMenu) {
  TestProgram t;
  std::vector<std::string> calls;
  Transfers transfers;
  auto record = [&](const char* name) {
    // The name is captured by value because the outer lambda's parameter is gone when the transfer
    // runs; the list is captured by reference so all of them append to the same one.
    return [&calls, name](ProgramContext&) { calls.push_back(name); };
  };
  transfers.sendCoordinates = record("send coordinates");
  transfers.receiveCoordinates = record("receive coordinates");
  transfers.sendFigures = record("send figures");
  transfers.receiveFigures = record("receive figures");
  transfers.sendTextFile = record("send text");
  // Receiving text is not built in: the menu comes back at once.
  t.console.type("513462\x1b");
  EXPECT_EQ(0, t.run([&] { runMenu(t.ctx, transfers); }));
  // The keys 5, 1, 3, 4, 6, 2 leave five entries in that order, as 4 has no transfer to record.
  EXPECT_EQ((std::vector<std::string>{"send figures", "send coordinates", "send text",
                                      "receive figures", "receive coordinates"}),
            calls);
  // Seven menus are drawn, one for each of the six choices and one for ESC, and the exit clears
  // once more: 7 + 1 = 8.
  EXPECT_EQ(8, t.console.clears());
  EXPECT_EQ("7\r\n", t.port.sent);
}

}  // namespace
