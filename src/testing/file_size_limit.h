#ifndef TESTING_FILE_SIZE_LIMIT_H_
#define TESTING_FILE_SIZE_LIMIT_H_

#include <signal.h>
#include <sys/resource.h>

/// For tests: while it lives, no file can grow beyond `bytes` (writes fail
/// with "File too large", for root as for anyone), as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_;
  sighandler_t previous_;
};

#endif  // TESTING_FILE_SIZE_LIMIT_H_
