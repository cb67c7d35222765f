#ifndef TESTING_ZEBSIM_PROCESS_H_
#define TESTING_ZEBSIM_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <vector>

/// The built zebsim running in the background, for tests and benchmarks that
/// talk to it through its pseudo-terminal. It is killed if still running at
/// the end.
class ZebsimProcess {
 public:
  ZebsimProcess() = default;
  ZebsimProcess(const ZebsimProcess&) = delete;
  ZebsimProcess& operator=(const ZebsimProcess&) = delete;
  ~ZebsimProcess();

  /// Starts buildDir()/zebsim with `args` and waits (5 s at most) for the
  /// device it serves, the first line of its standard output. False when it
  /// did not say one; its standard error stays the caller's.
  bool start(const std::vector<std::string>& args);
  /// Ends it with SIGTERM: its exit status, -1 when it did not exit within
  /// 5 s (it is then killed) or was ended by a signal.
  int stop();
  /// The pseudo-terminal that zebsim serves, once started.
  const std::string& device() const { return device_; }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string device_;
};

#endif  // TESTING_ZEBSIM_PROCESS_H_
