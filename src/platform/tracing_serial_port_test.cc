#include "platform/tracing_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include "platform/machine_serial_port.h"
#include "platform/wire_trace.h"
#include "testing/fake_clock.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

namespace {

/// The traced port on a pseudo-terminal standing for the cable; the test
/// plays the HP-71 on the master.
struct TracingSerialPortTest : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(line.ok());
    fcntl(line.master, F_SETFL, fcntl(line.master, F_GETFL) | O_NONBLOCK);
    std::string err;
    ASSERT_TRUE(trace.open(dir.path() + "/trace.log", &err)) << err;
  }
  /// Waits until the port has `count` characters waiting.
  void waitFor(size_t count) {
    while (port.available() < count) {
      pollfd p = {static_cast<int>(posix.waitHandle()), POLLIN, 0};
      ASSERT_EQ(1, poll(&p, 1, 5000)) << port.available();
    }
  }
  /// The trace without its first line and without the time column.
  std::string lines() {
    std::string text = dir.read("trace.log"), out;
    size_t at = text.find('\n') + 1;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      out += text.substr(at + 9, end + 1 - at - 9);
    return out;
  }

  ScratchDir dir;
  FakeClock clock;
  WireTrace trace{clock};
  TestPty line;
  MachineSerialPort posix{"linkfix"};
  TracingSerialPort port{posix, trace};
};

TEST_F(TracingSerialPortTest, BothWaysAndTheNotesAreTracedInOrder) {
  ASSERT_TRUE(port.open(line.slavePath, nullptr));
  EXPECT_EQ(3u, port.writeSome("1\r\n"));
  EXPECT_EQ("1\r\n", line.receive());
  line.send("JOB12\r\n 250\r\n");
  waitFor(13);
  EXPECT_EQ("JOB12\r\n", port.take(7));
  EXPECT_EQ(3u,
            port.writeSome("7\r\n"));  // the rest is never taken, and traced when the port closes
  port.close();
  EXPECT_EQ(0u, port.writeSome("lost\r\n"));  // not sent, not traced
  EXPECT_EQ("opened " + line.slavePath +
                ": 2400 bit/s, 8 data bits, no parity, 1 stop bit, no flow control\n"
                "PC>71 1\\r\\n\n"
                "71>PC JOB12\\r\\n\n"
                "PC>71 7\\r\\n\n"
                "71>PC  250\\r\\n\n"
                "note  closed " +
                line.slavePath + "\n",
            lines().substr(6));
}

TEST_F(TracingSerialPortTest, OnlyWhatThePortTookIsTracedAndDroppedOutputIsNoted) {
  ASSERT_TRUE(port.open(line.slavePath, nullptr));
  // Nobody reads: the line's queue fills part way through the long line.
  const std::string longLine(100000, 'x');
  size_t taken = port.writeSome(longLine);
  while (size_t more = port.writeSome(std::string_view(longLine).substr(taken))) taken += more;
  ASSERT_LT(taken, longLine.size());
  port.discardUnsent();
  EXPECT_EQ(3u, port.writeSome("7\r\n"));
  port.close();
  EXPECT_EQ("PC>71 " + std::string(taken, 'x') +
                "\n"
                "note  output not yet gone out to the HP-71 dropped\n"
                "PC>71 7\\r\\n\n"
                "note  closed " +
                line.slavePath + "\n",
            lines().substr(lines().find('\n') + 1));
}

TEST_F(TracingSerialPortTest, TheTraceReadsNothingAheadOfTheProgram) {
  ASSERT_TRUE(port.open(line.slavePath, nullptr));
  // The HP-71 streams far ahead of the program; the program takes a little.
  std::string stream;
  for (int n = 1; stream.size() < 3 * TracingSerialPort::kTracedAtClose; ++n)
    stream += std::to_string(n) + "\r\n5000.1234\r\n3000.5000\r\n101.250\r\nIRON PIN\r\n";
  size_t sent = 0;
  while (sent < stream.size()) {
    ssize_t n = write(line.master, stream.data() + sent, stream.size() - sent);
    if (n > 0) sent += static_cast<size_t>(n);
    port.available();
  }
  waitFor(stream.size());
  EXPECT_EQ(stream.size(), posix.available()) << "the trace took characters from the port";
  EXPECT_EQ(stream.substr(0, 4096), port.take(4096));
  EXPECT_EQ(stream.size() - 4096, posix.available());
  std::string traced = lines();
  EXPECT_EQ(std::string::npos, traced.find("71>PC 500\\r\\n\n")) << "traced before it was taken";
  EXPECT_NE(std::string::npos, traced.find("71>PC 1\\r\\n\n"));

  // At the close the rest is traced, as far as kTracedAtClose goes.
  port.close();
  traced = lines();
  size_t lastTraced = 4096 + TracingSerialPort::kTracedAtClose;
  std::string before = stream.substr(0, lastTraced);
  int lastPoint = 0;
  for (size_t at = 0; (at = before.find("IRON PIN\r\n", at)) != std::string::npos; at += 10)
    ++lastPoint;
  EXPECT_NE(std::string::npos, traced.find("71>PC " + std::to_string(lastPoint) + "\\r\\n\n"))
      << lastPoint;
  EXPECT_EQ(std::string::npos, traced.find("71>PC " + std::to_string(lastPoint + 2) + "\\r\\n\n"));
}

TEST_F(TracingSerialPortTest, APartialLineIsWrittenAfterQuietWhileThePortIsStillWatched) {
  ASSERT_TRUE(port.open(line.slavePath, nullptr));
  line.send("Enter name");
  waitFor(10);
  EXPECT_EQ("Enter name", port.take(10));
  // A wait sleeps on the port below (its waitHandle()): the trace shows the
  // line as that port does.
  EXPECT_FALSE(port.hungUp());
  EXPECT_EQ(posix.hungUp(), port.hungUp());
  EXPECT_EQ(std::string::npos, lines().find("Enter name")) << lines();
  clock.monotonic += WireTrace::kQuietSeconds;
  port.available();
  EXPECT_NE(std::string::npos, lines().find("71>PC Enter name\n")) << lines();
}

TEST_F(TracingSerialPortTest, APortThatCannotBeOpenedOrHangsUpIsNoted) {
  EXPECT_FALSE(port.open(dir.path() + "/no-such-port", nullptr));
  ASSERT_TRUE(port.open(line.slavePath, nullptr));
  line.closeMaster();                      // the adapter is pulled out
  EXPECT_EQ(0u, port.writeSome("7\r\n"));  // taken by nobody, traced nowhere
  port.available();
  port.available();  // noted once
  std::string text = lines();
  EXPECT_EQ(0u, text.find("note  Cannot open " + dir.path() +
                          "/no-such-port: No such file or directory\\nSee linkfix --list-ports"))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("note  " + line.slavePath +
                      " has hung up: the device is gone or nothing answers on it\n"))
      << text;
  EXPECT_EQ(text.find(" has hung up"), text.rfind(" has hung up")) << text;
  EXPECT_EQ(std::string::npos, text.find("PC>71")) << text;
}

}  // namespace
