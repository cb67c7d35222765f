#ifndef SIM_APPEND_LOG_H_
#define SIM_APPEND_LOG_H_

#include <cstddef>
#include <string>

/// A file that bytes are appended to, kept open while the object lives.
/// After the first failure it writes nothing more and error() says why.
class AppendLog {
 public:
  AppendLog() {}
  ~AppendLog();
  AppendLog(const AppendLog&) = delete;
  AppendLog& operator=(const AppendLog&) = delete;

  /// Opens `path` for appending, creating it when missing.
  bool open(const std::string& path, std::string* err);
  /// Appends `n` bytes; false after a failure, now or before.
  bool append(const char* bytes, size_t n);
  /// The reason of the first failure; "" while none.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string error_;
};

#endif  // SIM_APPEND_LOG_H_
