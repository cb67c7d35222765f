#include "sim/pty_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

PtyLine::~PtyLine() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool PtyLine::open(std::string* error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    *error = std::string("cannot open a pseudo-terminal: ") + strerror(errno);
    return false;
  }
  const char* name = ptsname(master_);
  if (name == nullptr) {
    *error = std::string("no device for the pseudo-terminal: ") + strerror(errno);
    return false;
  }
  slavePath_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    *error = slavePath_ + ": " + strerror(errno);
    return false;
  }
  termios raw;
  if (tcgetattr(slave_, &raw) != 0) {
    *error = slavePath_ + ": " + strerror(errno);
    return false;
  }
  cfmakeraw(&raw);
  raw.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&raw, B2400);
  cfsetospeed(&raw, B2400);
  if (tcsetattr(slave_, TCSANOW, &raw) != 0) {
    *error = slavePath_ + ": " + strerror(errno);
    return false;
  }
  int flags = fcntl(master_, F_GETFL);
  if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
    *error = std::string("pseudo-terminal: ") + strerror(errno);
    return false;
  }
  return true;
}
