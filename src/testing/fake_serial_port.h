#ifndef TESTING_FAKE_SERIAL_PORT_H_
#define TESTING_FAKE_SERIAL_PORT_H_

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/serial_port.h"

/// Serial port test double. What the program writes is recorded in `sent` and
/// handed to `peer` (a simulated HP-71, say), which answers with deliver().
/// Each delivery arrives as a read of its own, as bytes trickle in over a
/// slow line: take() never hands out more than what one deliver() gave.
class FakeSerialPort : public SerialPort {
 public:
  bool open(const std::string& device, std::string* err) override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  size_t available() override { return waiting_; }
  std::string take(size_t max) override;
  void write(const std::string& bytes) override;
  int pollFd() const override { return -1; }

  /// Characters arriving from the other end, as one read.
  void deliver(const std::string& bytes);

  /// Devices that refuse to open, with the reason open() reports.
  std::map<std::string, std::string> refusals;
  /// The device of the last successful open.
  std::string device;
  /// Everything written while open, in order.
  std::string sent;
  /// Called with every write while open.
  std::function<void(const std::string&)> peer;
  int opens = 0;

 private:
  bool open_ = false;
  std::deque<std::string> deliveries_;
  size_t waiting_ = 0;
};

#endif  // TESTING_FAKE_SERIAL_PORT_H_
