#ifndef PLATFORM_POSIX_RESIZE_WATCH_H_
#define PLATFORM_POSIX_RESIZE_WATCH_H_

/// The terminal window's size changes (SIGWINCH), as a descriptor that a
/// wait polls: readable from a change until takeResized(). A pipe of its
/// own, so that waits that do not look for changes are never woken by one.
/// The handler is installed on the first call; -1 when the pipe cannot be
/// made.
int resizeFd();

/// True once for the changes since the last call; empties the descriptor.
bool takeResized();

/// The rows and columns of the terminal on `fd`; false when it has no size.
bool terminalSize(int fd, int* rows, int* columns);

#endif  // PLATFORM_POSIX_RESIZE_WATCH_H_
