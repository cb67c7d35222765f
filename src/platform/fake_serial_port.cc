/*
 * A serial port in memory: open() succeeds unless `refusals` lists the device, take() hands out
 * what waits in received_, and write() collects bytes in `sent` and passes them to `peer` when one
 * is set.
 */
#include "platform/fake_serial_port.h"

#include <algorithm>

#include "platform/fail.h"

bool FakeSerialPort::open(const std::string& dev, std::string* err) {
  auto it = refusals.find(dev);
  if (it != refusals.end()) return fail(err, it->second);
  open_ = true;
  device = dev;
  ++opens;
  return true;
}

bool FakeSerialPort::vanished(std::string* reason) const {
  // Bytes still waiting hide the loss, so they can be taken first.
  if (!open_ || vanishReason_.empty() || !received_.empty()) return false;
  if (reason != nullptr) *reason = vanishReason_;
  return true;
}

std::string FakeSerialPort::take(size_t max) {
  size_t lineEnd = received_.find('\n');
  if (!wholeReads && lineEnd != std::string::npos) max = std::min(max, lineEnd + 1);
  std::string out = received_.substr(0, max);
  received_.erase(0, out.size());
  return out;
}

void FakeSerialPort::write(const std::string& bytes) {
  if (!open_) return;
  sent += bytes;
  if (peer) peer(bytes);
}
