#ifndef SIM_DEVICE_LINK_H_
#define SIM_DEVICE_LINK_H_

#include <string>

/// A symbolic link to the device, removed again when this goes, unless it
/// has been made to point elsewhere meanwhile.
class DeviceLink {
 public:
  DeviceLink() {}
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  /// Makes `link` point to `target`; an old symbolic link there is
  /// replaced, anything else is left alone.
  bool make(const std::string& link, const std::string& target, std::string* err);

 private:
  std::string link_;
  std::string target_;
};

#endif  // SIM_DEVICE_LINK_H_
