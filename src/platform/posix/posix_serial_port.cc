#include "platform/posix/posix_serial_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fail.h"
#include "platform/posix/serial_open_error.h"
#include "platform/system_clock.h"

namespace {

/// How long close() lets the line send what is still queued ("7" CR LF takes
/// 12.5 ms at 2400 bit/s).
const double kDrainSeconds = 1.0;

void setLineSettings(termios& t) {
  cfmakeraw(&t);
  t.c_iflag &= ~(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | PARMRK | INPCK);
  t.c_iflag |= IGNBRK;
  t.c_oflag &= ~OPOST;
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B2400);
  cfsetospeed(&t, B2400);
}

bool settingsKept(const termios& t) {
  return cfgetispeed(&t) == B2400 && cfgetospeed(&t) == B2400 && (t.c_cflag & CSIZE) == CS8 &&
         !(t.c_cflag & (PARENB | CSTOPB | CRTSCTS)) && (t.c_cflag & CLOCAL) &&
         (t.c_cflag & CREAD) && !(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP)) &&
         !(t.c_oflag & OPOST) && !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
}

/// What claimLine() gives for a device that does not keep the settings.
const int kSettingsNotKept = -1;

/// Makes the open `fd` this program's line with the link's settings: 0 when
/// it is, kSettingsNotKept, or the errno of the step that failed. `before`
/// holds the device's settings as found.
///
/// A device that has just appeared echoes what arrives until its settings
/// are changed, so the raw settings go on right after the lock, before
/// anything else; then whatever came in meanwhile, and whatever was echoed
/// and has not left yet, is dropped.
int claimLine(int fd, const termios& before) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? EBUSY : errno;
  termios t = before;
  setLineSettings(t);
  if (tcsetattr(fd, TCSANOW, &t) != 0) return errno;
  tcflush(fd, TCIOFLUSH);
  // Keeps out other opens of the device, except root's: the lock is what holds.
  ioctl(fd, TIOCEXCL);
  termios kept;
  if (tcgetattr(fd, &kept) != 0 || !settingsKept(kept)) {
    ioctl(fd, TIOCNXCL);
    return kSettingsNotKept;
  }
  return 0;
}

/// Notes in `watch` that the device has hung up, with the errno of the
/// failed call (0: a read found the end of the file).
void noteHangUp(HangUpWatch& watch, int error, bool writing) {
  // A terminal device refuses writes with EIO once it has hung up.
  watch.seen(monotonicSeconds(),
             error == 0 || (writing && error == EIO)
                 ? "the device has hung up"
                 : "the device reports an error (" + std::string(strerror(error)) + ")");
}

}  // namespace

struct MachineSerialPort::Device {
  int fd = -1;
  termios saved = {};  ///< the device's settings before open()
};

termios settingsPutBack(const termios& before) {
  termios t = before;
  t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE);
  return t;
}

MachineSerialPort::MachineSerialPort(std::string program) : program_(std::move(program)) {}

MachineSerialPort::~MachineSerialPort() { close(); }

bool MachineSerialPort::open(const std::string& device, std::string* err) {
  close();
  if (device.empty()) return fail(err, serialOpenError(device, ENOENT, program_));
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(err, serialOpenError(device, errno, program_));
  // The device's own settings, put back (without echo) when the port is
  // closed.
  termios before{};
  int error = !isatty(fd) || tcgetattr(fd, &before) != 0 ? ENOTTY : claimLine(fd, before);
  if (error != 0) {
    if (error == kSettingsNotKept) {
      termios quiet = settingsPutBack(before);
      tcsetattr(fd, TCSANOW, &quiet);
    }
    ::close(fd);
    if (error == kSettingsNotKept)
      return fail(err, "Cannot open " + device +
                           ": the device does not keep the settings\n2400 bit/s, 8 data bits, "
                           "no parity, 1 stop bit, no flow control.");
    return fail(err, serialOpenError(device, error, program_));
  }
  device_ = std::make_unique<Device>();
  device_->saved = before;
  device_->fd = fd;
  hangUp_.cleared();
  received_.clear();
  return true;
}

void MachineSerialPort::close() {
  if (device_ == nullptr) return;
  int fd = device_->fd;
  // Let the last line (the end command) leave before the line is dropped.
  double until = monotonicSeconds() + kDrainSeconds;
  int queued = 0;
  while (!hangUp_.hungUp() && ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 &&
         monotonicSeconds() < until) {
    timespec pause = {0, 2000000};
    nanosleep(&pause, nullptr);
  }
  // What has not left by then never will while the far end takes nothing,
  // and a serial driver holds the close until its queue is empty (30 s on
  // a UART or a USB adapter): dropped, so that the program ends at once.
  if (queued > 0) tcflush(fd, TCOFLUSH);
  termios putBack = settingsPutBack(device_->saved);
  tcsetattr(fd, TCSANOW, &putBack);
  ioctl(fd, TIOCNXCL);
  ::close(fd);  // releases the lock
  device_.reset();
  hangUp_.cleared();
  received_.clear();
}

size_t MachineSerialPort::available() {
  if (device_ != nullptr) {
    char buf[4096];
    while (received_.hasRoom()) {
      ssize_t n = read(device_->fd, buf, sizeof buf);
      if (n > 0) {
        hangUp_.cleared();
        received_.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) break;  // nothing more for now
      // End of file or an error: the other end has hung up.
      noteHangUp(hangUp_, n < 0 ? errno : 0, false);
      break;
    }
  }
  return received_.waiting();
}

intptr_t MachineSerialPort::waitHandle() const {
  return device_ != nullptr && !hangUp_.hungUp() ? device_->fd : -1;
}

size_t MachineSerialPort::writeSome(std::string_view bytes) {
  if (device_ == nullptr || bytes.empty()) return 0;
  for (;;) {
    ssize_t n = ::write(device_->fd, bytes.data(), bytes.size());
    if (n > 0) {
      hangUp_.cleared();
      return static_cast<size_t>(n);
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno == EAGAIN) return 0;  // the output queue is full
    noteHangUp(hangUp_, errno, true);
    return 0;
  }
}

void MachineSerialPort::discardUnsent() {
  if (device_ != nullptr) tcflush(device_->fd, TCOFLUSH);
}
