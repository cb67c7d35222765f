/*
 * Keeps both directions of a serial line in memory. deliver() queues chunks and take() empties the
 * front one, with waiting_ always the total still queued. writeSome() records what it takes and
 * then calls peer, which may deliver an answer before the write returns.
 */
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
  // A chunk "A\r\nB" is read as "A\r\n" and then "B".
  if (!wholeReads && lineEnd != std::string::npos) max = std::min(max, lineEnd + 1);
  std::string out = first.substr(0, max);
  first.erase(0, out.size());
  if (first.empty()) deliveries_.pop_front();
  waiting_ -= out.size();
  return out;
}

size_t FakeSerialPort::writeSome(std::string_view bytes) {
  if (!open_ || !vanishReason_.empty()) return 0;
  // With outputQueue 10 and 8 bytes queued, a write of 5 takes 2. Without a limit queued_ stays 0,
  // so the room never shrinks.
  size_t room = outputQueue - queued_;
  std::string taken(bytes.substr(0, room));
  if (outputQueue != SIZE_MAX) queued_ += taken.size();
  sent += taken;
  // A write of nothing is a data line of nothing to the HP-71 at the other end.
  if (peer && (!taken.empty() || bytes.empty())) peer(taken);
  return taken.size();
}

void FakeSerialPort::discardUnsent() {
  discarded += queued_;
  queued_ = 0;
}

size_t FakeSerialPort::drain(size_t bytes) {
  size_t left = std::min(bytes, queued_);
  queued_ -= left;
  return left;
}
