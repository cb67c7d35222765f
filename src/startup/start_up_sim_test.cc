// Start-up against the simulated HP-71, including an HP-71 that misbehaves.

#include <gtest/gtest.h>

#include "sim/hp71_simulator.h"
#include "startup/menu.h"
#include "startup/start_up.h"
#include "testing/simulated_serial_port.h"
#include "testing/test_program.h"

namespace {

// The only point is numbered 250 and the tests expect a count of 250, so the count follows the
// point number, not how many points the file holds.
Hp71Store jobStore() {
  Hp71Store store;
  store.currentCoordFile = "JOB12";
  store.currentTextFile = "NOTES";
  store.coordFiles["JOB12"].descWidth = 16;
  store.coordFiles["JOB12"].putPoint({250, "5000", "3000", "101.25", "IRON PIN"});
  store.textFiles["NOTES"].lines = {"ONE"};
  return store;
}

TEST(StartUpSimTest, ConnectsAndEndsWithEscAtTheMenu) {
  Hp71Store store = jobStore();
  Hp71Simulator hp71(store);
  TestProgram t;
  attach(t.port, hp71);
  // Enter confirms com1, the space answers "Touch any key when ready." and ESC ends the program at
  // the menu, which sends the "7".
  t.console.type("\r \x1b");
  EXPECT_EQ(0, t.run([&] {
    startUp(t.ctx);
    runMenu(t.ctx, Transfers());
  }));
  EXPECT_EQ("JOB12", t.ctx.status.defaultHp71CoordFile);
  EXPECT_EQ(250, t.ctx.status.hp71Count);
  EXPECT_EQ(16, t.ctx.status.hp71DescWidth);
  EXPECT_EQ("NOTES", t.ctx.status.defaultHp71TextFile);
  EXPECT_EQ("1\r\n7\r\n", hp71.transcript());
}

TEST(StartUpSimTest, AMisbehavingHp71NeverHangsTheProgramPastEsc) {
  struct Case {
    const char* what;
    SimFaults faults;
    bool connects;  ///< the four lines arrive, in some form
    int32_t count;
  } cases[] = {
      {"silent", {0, 0, 0, 0}, false, 0},
      {"silent after two lines", {2, 0, 0, 0}, false, 0},
      {"second line cut halfway", {-1, 2, 0, 0}, false, 0},
      {"first line without its CR LF", {-1, 0, 1, 0}, false, 0},
      {"garbage for the count", {-1, 0, 0, 2}, true, 0},
  };
  for (const Case& c : cases) {
    Hp71Store store = jobStore();
    SimOptions options;
    options.faults = c.faults;
    Hp71Simulator hp71(store, options);
    TestProgram t;
    attach(t.port, hp71);
    t.console.type("y ");
    // ESC has to be scripted for the wait it is meant for. An operator key left over while the
    // program waits for a silent HP-71 makes the console throw std::logic_error.
    if (c.connects)
      t.console.type("\x1b");  // at the menu
    else
      t.console.pressDuringWait("\x1b");  // while the program waits for the HP-71
    EXPECT_EQ(0, t.run([&] {
      startUp(t.ctx);
      runMenu(t.ctx, Transfers());
    })) << c.what;
    EXPECT_EQ("1\r\n7\r\n", hp71.transcript()) << c.what;
    if (c.connects) {
      EXPECT_EQ(c.count, t.ctx.status.hp71Count) << c.what;
    }
    // Running out of keys also ends with status 0, so this check adds that the ESC was really
    // taken and the program did not stop before it.
    EXPECT_TRUE(t.console.scriptUsedUp()) << c.what;
  }
}

}  // namespace
