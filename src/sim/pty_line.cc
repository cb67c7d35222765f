/*
 * Opens the master first, takes the slave's path from it, then opens and configures the slave. A
 * failed step returns at once and leaves what is already open to the destructor.
 */
#include "sim/pty_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fail.h"

PtyLine::~PtyLine() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool PtyLine::open(std::string* err) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    return failErrno(err, "cannot open a pseudo-terminal", errno);
  }
  const char* name = ptsname(master_);
  if (name == nullptr) {
    return failErrno(err, "no device for the pseudo-terminal", errno);
  }
  // ptsname() may reuse its buffer on a later call, so the path is copied.
  slavePath_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    return failErrno(err, slavePath_, errno);
  }
  termios raw;
  if (tcgetattr(slave_, &raw) != 0) {
    return failErrno(err, slavePath_, errno);
  }
  cfmakeraw(&raw);
  raw.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&raw, B2400);
  cfsetospeed(&raw, B2400);
  if (tcsetattr(slave_, TCSANOW, &raw) != 0) {
    return failErrno(err, slavePath_, errno);
  }
  // The present flags are read first, so that O_NONBLOCK is added to them and replaces none.
  int flags = fcntl(master_, F_GETFL);
  if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
    return failErrno(err, "pseudo-terminal", errno);
  }
  return true;
}
