/*
 * Runs a LinkPort against a simulated HP-71 through one fake serial port: the coordinate file's
 * name and figures are asked for, a three-line text is uploaded as MEMO and then read back. Test
 * and simulator share the store, so the upload can be checked there directly. Replies queue up in
 * order, and each must be read before the next can be checked.
 */
#include "testing/simulated_serial_port.h"

#include <gtest/gtest.h>

#include "link/link_port.h"
#include "sim/hp71_simulator.h"
#include "testing/fake_clock.h"
#include "testing/fake_console.h"
#include "testing/fake_serial_port.h"

namespace {

// The PC's own line exchange against the simulator: each reply is waiting as
// soon as the send returns, so no wait ever blocks.
TEST(SimulatedSerialPortTest, LinkPortTalksToTheSimulator) {
  Hp71Store store;
  store.currentCoordFile = "JOB12";
  store.coordFiles["JOB12"].descWidth = 16;
  store.coordFiles["JOB12"].count = 250;
  FakeSerialPort port;
  FakeConsole console;
  FakeClock clock;
  Hp71Simulator hp71(store);
  attach(port, hp71);
  LinkPort link(port, console, clock, PortDevices{});
  ASSERT_TRUE(link.open());

  link.sendLine("1");
  EXPECT_EQ("JOB12", link.receiveLine());
  EXPECT_EQ(" 250", link.receiveLine());
  EXPECT_EQ(" 16", link.receiveLine());
  EXPECT_EQ("?", link.receiveLine());

  link.sendLineExtraCr("8");
  EXPECT_EQ("FILE NAME?", link.receiveLine());
  link.sendLineExtraCr("MEMO");
  EXPECT_EQ("+", link.receiveLine());
  link.sendLineExtraCr(" 8");
  // This reply is dropped unchecked, but it has to be read or the first NEXT LINE? check would get
  // it instead.
  link.receiveLine();
  for (std::string line : {"FIRST", "", "LAST"}) {
    link.sendRaw(line);
    EXPECT_EQ("NEXT LINE?", link.receiveLine());
  }
  link.sendLineExtraCr("?");
  EXPECT_EQ(0u, port.available());
  EXPECT_EQ((std::vector<std::string>{"FIRST", "", "LAST"}), store.textFiles["MEMO"].lines);

  link.sendLine("3");
  EXPECT_EQ("FIRST", link.receiveLine());
  EXPECT_EQ("", link.receiveLine());
  EXPECT_EQ("LAST", link.receiveLine());
  EXPECT_EQ("?", link.receiveLine());
  EXPECT_EQ(port.sent, hp71.transcript());
}

}  // namespace
