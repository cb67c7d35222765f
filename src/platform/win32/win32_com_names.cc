#include "platform/win32/win32_com_names.h"

namespace {

const std::string kDevicePrefix = "\\\\.\\";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCased(std::string text) {
  for (char& c : text) c = upper(c);
  return text;
}

}  // namespace

int comPortNumber(const std::string& name) {
  std::string text = upperCased(name);
  if (text.rfind(kDevicePrefix, 0) == 0) text.erase(0, kDevicePrefix.size());
  if (text.size() < 4 || text.size() > 6 || text.compare(0, 3, "COM") != 0 || text[3] == '0')
    return 0;
  int number = 0;
  for (size_t i = 3; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    number = number * 10 + (text[i] - '0');
  }
  return number <= 256 ? number : 0;
}

std::string comDevicePath(const std::string& name) {
  int number = comPortNumber(name);
  if (number == 0) return name;
  return kDevicePrefix + "COM" + std::to_string(number);
}

bool sameComPort(const std::string& a, const std::string& b) {
  return upperCased(comDevicePath(a)) == upperCased(comDevicePath(b));
}
