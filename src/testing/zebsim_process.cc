/*
 * Starts zebsim as a child process with its standard output on a pipe, takes the first line from
 * there as the device name, and later stops and reaps the child. A pid_ above 0 means a child
 * still to be reaped, which the destructor acts on.
 */
#include "testing/zebsim_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system_clock.h"
#include "testing/pty_session.h"

ZebsimProcess::~ZebsimProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (stdout_ >= 0) close(stdout_);
}

bool ZebsimProcess::start(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return false;
  std::vector<std::string> argv = {buildDir() + "/zebsim"};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> c;
    for (std::string& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    execv(c[0], c.data());
    _exit(127);
  }
  // With the parent's copy open, a child that dies early would never show as end of file, and the
  // loop below would run its full 5 s.
  close(out[1]);
  stdout_ = out[0];
  const double end = monotonicSeconds() + 5;
  std::string said;
  while (said.find('\n') == std::string::npos && monotonicSeconds() < end) {
    pollfd p = {stdout_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(stdout_, &c, 1) != 1) break;
    said += c;
  }
  if (said.empty() || said.back() != '\n') return false;
  said.pop_back();
  device_ = said;
  return true;
}

int ZebsimProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  const double end = monotonicSeconds() + 5;
  for (;;) {
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Cleared so that the destructor does not signal a reaped process; after a timeout it stays
      // set and the destructor kills the child.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (monotonicSeconds() > end) return -1;
    usleep(10000);
  }
}
