/*
 * Manages one symbolic link by looking at the link itself, not at what it points to. The link is
 * remembered only once symlink has succeeded, so the destructor leaves alone a path this object
 * never linked.
 */
#include "sim/device_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fail.h"

bool DeviceLink::make(const std::string& link, const std::string& target, std::string* err) {
  struct stat st;
  if (lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) return fail(err, link + " exists and is no symbolic link");
    unlink(link.c_str());
  }
  if (symlink(target.c_str(), link.c_str()) != 0) return failErrno(err, link, errno);
  link_ = link;
  target_ = target;
  return true;
}

DeviceLink::~DeviceLink() {
  if (link_.empty()) return;
  char buffer[4096];
  ssize_t n = readlink(link_.c_str(), buffer, sizeof buffer);
  // readlink adds no terminating zero, so the text is built from the returned length.
  if (n > 0 && std::string(buffer, n) == target_) unlink(link_.c_str());
}
