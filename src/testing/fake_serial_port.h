#ifndef TESTING_FAKE_SERIAL_PORT_H_
#define TESTING_FAKE_SERIAL_PORT_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/serial_port.h"

/// Serial port test double. What the program writes is recorded in `sent` and
/// handed to `peer` (a simulated HP-71, say), which answers with deliver().
/// Each delivery arrives as a read of its own, as bytes trickle in over a
/// slow line: take() never hands out more than what one deliver() gave. Unless
/// `wholeReads` is set, a read also ends after a LF, as reads from the
/// 2400 bit/s line do for a program that keeps up with it; with `wholeReads`
/// a take() gets all of a delivery, as when the HP-71 has streamed far ahead
/// of the program.
///
/// The output queue never fills unless `outputQueue` is set: then the port
/// takes bytes until that many wait in it, and drain() lets them leave, as
/// a slow cable does; a test's console drains it while the program waits
/// for room. A vanished port takes nothing.
class FakeSerialPort : public SerialPort {
 public:
  bool open(const std::string& device, std::string* err) override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  size_t available() override { return waiting_; }
  std::string take(size_t max) override;
  size_t writeSome(std::string_view bytes) override;
  void discardUnsent() override;
  bool hungUp() const override { return false; }
  bool vanished(std::string* reason) const override;

  /// Characters arriving from the other end, as one read.
  void deliver(const std::string& bytes);
  /// The device goes away for good, reporting `reason`, once what has been
  /// delivered is taken.
  void vanish(const std::string& reason) { vanishReason_ = reason; }

  bool wholeReads = false;

  /// How many bytes the output queue holds before it takes no more.
  size_t outputQueue = SIZE_MAX;
  /// Lets up to `bytes` of the queued output leave; returns how many left.
  size_t drain(size_t bytes);
  /// Bytes taken that have not left yet.
  size_t queued() const { return queued_; }
  /// Bytes dropped by discardUnsent().
  size_t discarded = 0;

  /// Devices that refuse to open, with the reason open() reports.
  std::map<std::string, std::string> refusals;
  /// The device of the last successful open.
  std::string device;
  /// Everything the port took while open, in order (discarded bytes too).
  std::string sent;
  /// Called with what every write while open took, when it took anything or
  /// was given nothing.
  std::function<void(const std::string&)> peer;
  int opens = 0;

 private:
  bool open_ = false;
  std::deque<std::string> deliveries_;
  size_t waiting_ = 0;
  size_t queued_ = 0;
  std::string vanishReason_;  ///< "" = the device is there
};

#endif  // TESTING_FAKE_SERIAL_PORT_H_
