#include "testing/fake_serial_port.h"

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
  if (!open_ || vanishReason_.empty() || waiting_ > 0) return false;
  if (reason != nullptr) *reason = vanishReason_;
  return true;
}

void FakeSerialPort::deliver(const std::string& bytes) {
  if (bytes.empty()) return;
  deliveries_.push_back(bytes);
  waiting_ += bytes.size();
}

std::string FakeSerialPort::take(size_t max) {
  if (deliveries_.empty()) return "";
  std::string& first = deliveries_.front();
  size_t lineEnd = first.find('\n');
  if (!wholeReads && lineEnd != std::string::npos) max = std::min(max, lineEnd + 1);
  std::string out = first.substr(0, max);
  first.erase(0, out.size());
  if (first.empty()) deliveries_.pop_front();
  waiting_ -= out.size();
  return out;
}

void FakeSerialPort::write(const std::string& bytes) {
  if (!open_) return;
  sent += bytes;
  if (peer) peer(bytes);
}
