#include "platform/posix/posix_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/posix/posix_console.h"
#include "platform/posix/stop_signals.h"
#include "testing/scratch_dir.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"
#include "testing/write_whole.h"

namespace {

/// Why `port` cannot open `device`; "" once it is open.
std::string openError(SerialPort& port, const std::string& device) {
  std::string err;
  return port.open(device, &err) ? "" : err;
}

struct PosixSerialPortTest : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(line.ok());
    // The far end is non-blocking, as the simulator keeps it.
    fcntl(line.master, F_SETFL, fcntl(line.master, F_GETFL) | O_NONBLOCK);
  }
  TestPty line;  ///< the cable: the port opens the slave device
  MachineSerialPort port{"linkcsv"};
};

/// Counts how often the program looks at the port: a wait that spins looks
/// thousands of times.
struct CountingPort : SerialPort {
  explicit CountingPort(SerialPort& port) : port(port) {}
  bool open(const std::string& device, std::string* err) override { return port.open(device, err); }
  void close() override { port.close(); }
  bool isOpen() const override { return port.isOpen(); }
  size_t available() override {
    ++looks;
    return port.available();
  }
  std::string take(size_t max) override { return port.take(max); }
  size_t writeSome(std::string_view bytes) override { return port.writeSome(bytes); }
  void discardUnsent() override { port.discardUnsent(); }
  bool hungUp() const override { return port.hungUp(); }
  bool vanished(std::string* reason) const override { return port.vanished(reason); }
  intptr_t waitHandle() const override { return port.waitHandle(); }
  SerialPort& port;
  std::atomic<int> looks{0};
};

std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

/// Writes to `port` until its output queue takes nothing more even after a
/// while (a pseudo-terminal frees some room by itself just after a write),
/// or has taken all of `bytes`; returns how many it took.
size_t fillUp(MachineSerialPort& port, std::string_view bytes) {
  size_t taken = 0;
  for (;;) {
    while (size_t n = port.writeSome(bytes.substr(taken))) taken += n;
    pollfd p = {static_cast<int>(port.waitHandle()), POLLOUT, 0};
    if (taken == bytes.size() || poll(&p, 1, 200) == 0) return taken;
  }
}

TEST_F(PosixSerialPortTest, TheLineIsRaw2400Bits8N1WithoutFlowControl) {
  termios before;
  ASSERT_EQ(0, tcgetattr(line.slave, &before));
  ASSERT_EQ("", openError(port, line.slavePath));
  ASSERT_TRUE(port.isOpen());
  termios t;
  ASSERT_EQ(0, tcgetattr(static_cast<int>(port.waitHandle()), &t));
  EXPECT_EQ(static_cast<speed_t>(B2400), cfgetispeed(&t));
  EXPECT_EQ(static_cast<speed_t>(B2400), cfgetospeed(&t));
  EXPECT_EQ(static_cast<tcflag_t>(CS8), t.c_cflag & CSIZE);
  EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR));
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));

  // No line end is added, dropped or translated either way.
  EXPECT_EQ(9u, port.writeSome("1\r\n\n\r7\r\n\r"));
  EXPECT_EQ("1\r\n\n\r7\r\n\r", line.receive());
  line.send("a\r\n\rb\n\x11\x13\x7f");
  while (port.available() < 9) {
    pollfd p = {static_cast<int>(port.waitHandle()), POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 5000));
  }
  EXPECT_EQ(9u, port.available());
  EXPECT_EQ("a\r\n", port.take(3));
  EXPECT_EQ("\rb\n\x11\x13\x7f", port.take(100));
  EXPECT_EQ(0u, port.available());
}

TEST_F(PosixSerialPortTest, TheDevicesSettingsComeBackWithoutEchoWhenThePortIsClosed) {
  termios cooked;
  ASSERT_EQ(0, tcgetattr(line.slave, &cooked));
  cooked.c_iflag |= ICRNL | IXON;
  cooked.c_oflag |= OPOST | ONLCR;
  cooked.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ISIG;
  cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB;
  cfsetispeed(&cooked, B9600);
  cfsetospeed(&cooked, B9600);
  ASSERT_EQ(0, tcsetattr(line.slave, TCSANOW, &cooked));
  ASSERT_EQ(0, tcgetattr(line.slave, &cooked));  // as the device keeps them
  // A device left echoing would answer the HP-71 with its own lines before
  // the next open makes it raw: everything comes back but the echo.
  const tcflag_t echo = ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE;
  ASSERT_TRUE(cooked.c_lflag & ECHO);
  auto expectCooked = [&](const char* when) {
    termios now;
    ASSERT_EQ(0, tcgetattr(line.slave, &now));
    EXPECT_EQ(cooked.c_iflag, now.c_iflag) << when;
    EXPECT_EQ(cooked.c_oflag, now.c_oflag) << when;
    EXPECT_EQ(cooked.c_cflag, now.c_cflag) << when;
    EXPECT_EQ(cooked.c_lflag & ~echo, now.c_lflag) << when;
    EXPECT_EQ(cfgetospeed(&cooked), cfgetospeed(&now)) << when;
    EXPECT_EQ(0, memcmp(cooked.c_cc, now.c_cc, sizeof now.c_cc)) << when;
  };

  ASSERT_TRUE(port.open(line.slavePath, nullptr));
  termios raw;
  ASSERT_EQ(0, tcgetattr(line.slave, &raw));
  EXPECT_EQ(static_cast<speed_t>(B2400), cfgetospeed(&raw));
  EXPECT_EQ(3u, port.writeSome("7\r\n"));
  port.close();
  expectCooked("after close()");
  EXPECT_EQ("7\r\n", line.receive());  // what was queued left before

  {
    MachineSerialPort ending("linkcsv");
    ASSERT_TRUE(ending.open(line.slavePath, nullptr));
  }
  expectCooked("after the port object ended");
}

TEST_F(PosixSerialPortTest, TheLineIsTheProgramsAloneUntilClosed) {
  ASSERT_EQ("", openError(port, line.slavePath));
  MachineSerialPort second("linkcsv");
  EXPECT_EQ("Cannot open " + line.slavePath +
                ": the port is in use by another program.\n"
                "End that program, or choose the other port.",
            openError(second, line.slavePath));
  EXPECT_FALSE(second.isOpen());
  port.close();
  port.close();  // closing a closed line is no error
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(-1, port.waitHandle());
  EXPECT_EQ(0u, port.writeSome("lost"));  // nothing, and no error
  port.discardUnsent();
  EXPECT_EQ("", openError(second, line.slavePath));
}

TEST_F(PosixSerialPortTest, ADeviceThatIsNotThereOrNotSerialIsExplained) {
  EXPECT_EQ(
      "Cannot open /dev/ttyNoSuchPort9: No such file or directory\n"
      "See linkcsv --list-ports for the serial devices of this machine.",
      openError(port, "/dev/ttyNoSuchPort9"));
  ScratchDir dir;
  dir.write("plain", "");
  const std::string path = dir.path() + "/plain";
  EXPECT_EQ(std::string("Cannot open ") + path +
                ": it is not a serial device.\n"
                "See linkcsv --list-ports for the serial devices of this machine.",
            openError(port, path));
  EXPECT_FALSE(port.isOpen());
}

TEST_F(PosixSerialPortTest, NothingIsLostWhileTheProgramFallsBehind) {
  ASSERT_EQ("", openError(port, line.slavePath));
  const std::string sent = pattern(300000);
  // The far end streams; the program only looks, without taking, until all
  // has arrived: far more than the line's own buffer holds.
  size_t written = 0;
  while (port.available() < sent.size()) {
    if (written < sent.size()) {
      ssize_t n = ::write(line.master, sent.data() + written, sent.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
    }
    pollfd p = {static_cast<int>(port.waitHandle()), POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 5000)) << port.available();
  }
  std::string got = port.take(1000);
  got += port.take(sent.size());
  EXPECT_TRUE(got == sent) << got.size();
  EXPECT_EQ(0u, port.available());
}

TEST_F(PosixSerialPortTest, AWriteTakesWhatFitsAndTheDescriptorTellsWhenThereIsRoomAgain) {
  ASSERT_EQ("", openError(port, line.slavePath));
  const std::string sent = pattern(100000);
  // Nobody reads: the output queue fills and the port takes no more, at once.
  size_t taken = fillUp(port, sent);
  ASSERT_GT(taken, 0u);
  ASSERT_LT(taken, sent.size());
  pollfd full = {static_cast<int>(port.waitHandle()), POLLOUT, 0};
  EXPECT_EQ(0, poll(&full, 1, 0));
  EXPECT_FALSE(port.vanished(nullptr)) << "a full line is no hang-up";
  // The far end reads: room comes, and the rest goes out whole and in order.
  std::string got;
  std::thread reader([&] { got = line.receiveAtLeast(sent.size()); });
  EXPECT_TRUE(writeWhole(port, std::string_view(sent).substr(taken)));
  reader.join();
  EXPECT_TRUE(got == sent) << got.size();
}

TEST_F(PosixSerialPortTest, DiscardingDropsWhatHasNotLeftSoThatTheNextBytesGoFirst) {
  ASSERT_EQ("", openError(port, line.slavePath));
  const std::string sent(100000, 'x');
  size_t taken = 0;
  for (size_t n; (n = port.writeSome(std::string_view(sent).substr(taken))) > 0;) taken += n;
  port.discardUnsent();
  EXPECT_EQ(3u, port.writeSome("7\r\n"));
  std::string got = line.receiveUntil("7\r\n");
  EXPECT_LT(got.size(), taken + 3);
  EXPECT_EQ(std::string(got.size() - 3, 'x') + "7\r\n", got);
}

TEST_F(PosixSerialPortTest, AWriteToAGoneDeviceTakesNothingAndCountsAsAHangUp) {
  ASSERT_EQ("", openError(port, line.slavePath));
  line.closeMaster();  // the cable is pulled out
  EXPECT_EQ(0u, port.writeSome("1\r\n"));
  EXPECT_EQ(-1, port.waitHandle());
  EXPECT_FALSE(port.vanished(nullptr)) << "a single failure is not yet a gone device";
  std::string reason;
  const double end = monotonicSeconds() + 10;
  do {
    timespec pause = {0, 20000000};  // the program tries again now and then
    nanosleep(&pause, nullptr);
    EXPECT_EQ(0u, port.writeSome("1\r\n"));
    ASSERT_LT(monotonicSeconds(), end) << "the hang-up never counted";
  } while (!port.vanished(&reason));
  EXPECT_EQ("the device has hung up", reason);
}

TEST_F(PosixSerialPortTest, TheWaitSleepsUntilTheHp71Sends) {
  ASSERT_EQ("", openError(port, line.slavePath));
  CountingPort counted(port);
  TestPipe keyboard;
  ASSERT_TRUE(keyboard.ok());
  {
    PosixConsole console(keyboard.readEnd, line.slave);
    std::atomic<bool> sent{false};
    std::thread hp71([&] {
      usleep(300000);
      sent = true;
      line.send("?\r\n");
    });
    EXPECT_TRUE(console.waitForKeyOrPort(&counted));
    EXPECT_TRUE(sent);
    hp71.join();
    EXPECT_EQ("?\r\n", port.take(10));
    EXPECT_LE(counted.looks, 3);
  }
}

TEST_F(PosixSerialPortTest, TheWaitForRoomSleepsUntilTheLineTakesMoreOrAKeyComes) {
  ASSERT_EQ("", openError(port, line.slavePath));
  CountingPort counted(port);
  const std::string bytes(100000, 'x');
  size_t taken = fillUp(port, bytes);
  line.send("?\r\n");  // what arrives meanwhile does not end a wait for room
  TestPipe keyboard;
  ASSERT_TRUE(keyboard.ok());
  {
    PosixConsole console(keyboard.readEnd, keyboard.writeEnd);
    std::atomic<bool> drained{false};
    std::thread hp71([&] {
      usleep(300000);
      drained = true;
      line.receiveAtLeast(taken);
    });
    EXPECT_TRUE(console.waitForKeyOrRoom(&counted));
    EXPECT_TRUE(drained);
    hp71.join();
    EXPECT_GT(port.writeSome(bytes), 0u);
    EXPECT_EQ(0, counted.looks);

    // Full again, and nobody reads: a key ends the wait.
    fillUp(port, bytes);
    std::thread operatorKey([&] {
      usleep(300000);
      EXPECT_TRUE(keyboard.send("a"));
    });
    EXPECT_TRUE(console.waitForKeyOrRoom(&counted));
    operatorKey.join();
    EXPECT_EQ("a", console.takeKey());
  }
}

TEST_F(PosixSerialPortTest, AHungUpLineDoesNotMakeTheWaitSpin) {
  ASSERT_EQ("", openError(port, line.slavePath));
  line.send("last\r\n");
  while (port.available() < 6) {
    pollfd p = {static_cast<int>(port.waitHandle()), POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 5000));
  }
  line.closeMaster();  // the simulator has gone
  EXPECT_EQ(6u, port.available());
  EXPECT_EQ(-1, port.waitHandle());
  EXPECT_EQ(0u, port.writeSome("7\r\n"));  // lost
  CountingPort counted(port);
  TestPipe keyboard;
  ASSERT_TRUE(keyboard.ok());
  {
    PosixConsole console(keyboard.readEnd, keyboard.writeEnd);
    EXPECT_EQ("last\r\n", port.take(100));
    const double start = monotonicSeconds();
    std::thread operatorKey([&] {
      usleep(500000);
      EXPECT_TRUE(keyboard.send("\x1b"));
    });
    EXPECT_TRUE(console.waitForKeyOrPort(&counted));
    const double waited = monotonicSeconds() - start;
    operatorKey.join();
    EXPECT_EQ(std::string(1, kEsc), console.takeKey());
    // The port is looked at again now and then (to notice the line coming
    // back), not all the time: a few times a second however long the key
    // took on a busy machine, where a spinning wait looks thousands of times.
    EXPECT_GE(counted.looks, 1);
    EXPECT_LE(counted.looks, 10 + static_cast<int>(waited * 10)) << waited << " s";
  }
}

TEST_F(PosixSerialPortTest, AFarEndFasterThanTheProgramIsHeldBackWithoutLoss) {
  ASSERT_EQ("", openError(port, line.slavePath));
  const std::string sent = pattern(4 << 20);
  std::atomic<size_t> written{0};
  std::thread writer([&] {  // at full speed, as long as the line takes it
    while (written < sent.size()) {
      ssize_t n = ::write(line.master, sent.data() + written, sent.size() - written);
      if (n > 0) {
        written += static_cast<size_t>(n);
      } else {
        pollfd p = {line.master, POLLOUT, 0};
        if (poll(&p, 1, 5000) != 1) return;
      }
    }
  });
  struct JoinAtEnd {
    std::thread& thread;
    ~JoinAtEnd() { thread.join(); }  // also after a failed check
  } joinAtEnd{writer};
  // The most that may wait unread: the limit, and one read that began below it.
  const size_t most = MachineSerialPort::kReadAhead + 4096;
  // The program looks without taking until the limit is reached.
  size_t waiting = 0;
  while (waiting < MachineSerialPort::kReadAhead) {
    pollfd p = {static_cast<int>(port.waitHandle()), POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 5000)) << waiting;
    waiting = port.available();
    ASSERT_LE(waiting, most);
  }
  // More waits in the device (the writer is not done), and it stays there.
  pollfd p = {static_cast<int>(port.waitHandle()), POLLIN, 0};
  ASSERT_EQ(1, poll(&p, 1, 5000));
  EXPECT_EQ(waiting, port.available());
  EXPECT_LT(written, sent.size());

  // Taken in small pieces, every byte arrives in order, and the buffer never
  // grows past its bound.
  std::string got;
  while (got.size() < sent.size()) {
    size_t n = port.available();
    ASSERT_LE(n, most);
    ASSERT_LE(port.bufferCapacity(), 2 * most);
    if (n == 0) {
      pollfd q = {static_cast<int>(port.waitHandle()), POLLIN, 0};
      ASSERT_EQ(1, poll(&q, 1, 5000)) << got.size();
      continue;
    }
    got += port.take(1000);
  }
  EXPECT_TRUE(got == sent) << got.size();
}

TEST_F(PosixSerialPortTest, AHangUpThatLastsIsAVanishedDevice) {
  ASSERT_EQ("", openError(port, line.slavePath));
  line.send("last\r\n");
  while (port.available() < 6) {
    pollfd p = {static_cast<int>(port.waitHandle()), POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 5000));
  }
  EXPECT_FALSE(port.vanished(nullptr));  // a quiet line is no hang-up
  line.closeMaster();                    // the cable is pulled out
  port.available();
  std::string reason;
  EXPECT_FALSE(port.vanished(&reason)) << "a single report is not yet a gone device";
  SystemClock clock;
  const double start = clock.monotonicSeconds();
  do {
    clock.sleepFor(0.02);  // the program looks again now and then
    port.available();
    ASSERT_LT(clock.monotonicSeconds() - start, 10) << "the hang-up never counted";
  } while (!port.vanished(&reason));
  EXPECT_EQ("the device has hung up", reason);
  EXPECT_EQ("last\r\n", port.take(100));  // what came before is still there
  port.close();
  EXPECT_FALSE(port.vanished(nullptr));
}

}  // namespace
