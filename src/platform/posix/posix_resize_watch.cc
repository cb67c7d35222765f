/*
 * Turns SIGWINCH into a readable pipe that a wait can poll. The handler sets a flag and writes one
 * byte; takeResized() clears the flag and drains the pipe.
 */
#include "platform/posix/posix_resize_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace {

int pipeRead = -1;
int pipeWrite = -1;
volatile sig_atomic_t resized = 0;

void onResize(int) {
  int savedErrno = errno;
  resized = 1;
  char byte = 0;
  // The pipe does not block, so a full one just drops the byte; those already there keep it
  // readable.
  ssize_t ignored = write(pipeWrite, &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

bool nonBlockingCloseOnExec(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

int resizeFd() {
  if (pipeRead >= 0) return pipeRead;
  int fds[2];
  if (pipe(fds) != 0) return -1;
  if (!nonBlockingCloseOnExec(fds[0]) || !nonBlockingCloseOnExec(fds[1])) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  pipeRead = fds[0];
  pipeWrite = fds[1];
  struct sigaction change = {};
  change.sa_handler = onResize;
  sigemptyset(&change.sa_mask);
  change.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &change, nullptr);
  return pipeRead;
}

bool takeResized() {
  if (resized == 0) return false;
  // Cleared before the drain: a signal that lands during the reads sets it again, and the next
  // call still reports that change.
  resized = 0;
  char buf[64];
  while (read(pipeRead, buf, sizeof buf) > 0) {
  }
  return true;
}

bool terminalSize(int fd, int* rows, int* columns) {
  winsize size = {};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  *rows = size.ws_row;
  *columns = size.ws_col;
  return true;
}
