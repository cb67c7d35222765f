#include "platform/fake_serial_port.h"

std::string FakeSerialPort::open(const std::string& dev) {
  auto it = refusals.find(dev);
  if (it != refusals.end()) return it->second;
  open_ = true;
  device = dev;
  ++opens;
  return "";
}

std::string FakeSerialPort::take(size_t max) {
  std::string out = received_.substr(0, max);
  received_.erase(0, out.size());
  return out;
}

void FakeSerialPort::write(const std::string& bytes) {
  if (!open_) return;
  sent += bytes;
  if (peer) peer(bytes);
}
