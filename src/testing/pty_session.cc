/*
 * Runs programs for end-to-end tests in three ways: on a pseudo-terminal, in the background with
 * output going to a file, and over pipes. A terminal session gathers what it reads in one buffer,
 * and the two expect functions search it, each from its own mark. There is no reader thread, so
 * output is taken in only while a test is inside a call that polls or reads. start() comes first,
 * since it makes the descriptors and the child that the other calls use; wait() reaps the child
 * and forgets its pid.
 */
#include "testing/pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/system_clock.h"
#include "testing/plain_screen.h"

namespace {

// Runs in the child after fork(). The pointers borrow argv's strings, which live until execv()
// replaces the process. _exit() leaves the parent's copied stdio buffers unflushed and its exit
// handlers unrun; 127 is the shell's status for a command that could not be run.
[[noreturn]] void execOrDie(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// Follows the shell's convention: exit status 3 gives 3, death by signal 9 gives 137.
int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

PtySession::~PtySession() {
  // wait() sets pid_ to -1 once it has reaped the child, so a number the system may have given to
  // another process is not signalled here.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtySession::start(const std::vector<std::string>& argv, const std::string& cwd) {
  winsize ws = {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
    throw std::runtime_error("openpty failed");
  // Read before the fork, so that the program cannot have changed anything yet.
  tcgetattr(slave_, &initial_);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The order matters: only a session leader without a controlling terminal can take one, and
    // having it is what brings the program SIGWINCH and SIGHUP.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    // If the parent ran with a standard stream closed, slave_ may itself be 0, 1 or 2 and must
    // then stay open.
    if (slave_ > 2) close(slave_);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("TERM", term_.c_str(), 1);
    execOrDie(argv);
  }
  // readAll() and send() loop until EAGAIN, so a blocking master would hang them.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void PtySession::resize(int rows, int columns) {
  winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtySession::readFor(double seconds) {
  pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) output_.append(buf, n);
}

bool PtySession::expect(const std::string& text, double seconds) {
  double end = monotonicSeconds() + seconds;
  for (;;) {
    // The buffer is searched before any reading, so text that came earlier matches at once.
    // Starting again from the mark also finds text split across two reads.
    size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    double left = end - monotonicSeconds();
    if (left <= 0) return false;
    readFor(left < 0.05 ? left : 0.05);
  }
}

bool PtySession::expectPlain(const std::string& text, double seconds) {
  double end = monotonicSeconds() + seconds;
  for (;;) {
    // plainMatched_ is an offset into this converted text, not into output_, which is why it is
    // kept apart from matched_.
    std::string plain = plainScreen(output_);
    size_t at = plain.find(text, plainMatched_);
    if (at != std::string::npos) {
      plainMatched_ = at + text.size();
      return true;
    }
    double left = end - monotonicSeconds();
    if (left <= 0) return false;
    readFor(left < 0.05 ? left : 0.05);
  }
}

void PtySession::readAll() {
  char buf[4096];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0)
      output_.append(buf, n);
    else if (n == 0 || errno != EINTR)
      return;  // EAGAIN: nothing left; EIO: the program's side is closed
  }
}

void PtySession::send(const std::string& bytes, double seconds) {
  double end = monotonicSeconds() + seconds;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += n;
      // Each accepted piece restarts the clock, so the limit is on time without progress, not on
      // the whole transfer.
      end = monotonicSeconds() + seconds;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) return;
    // The terminal's input is full: wait for room, taking the output that
    // the program may be blocked on.
    double left = end - monotonicSeconds();
    if (left <= 0) return;
    pollfd p = {master_, POLLIN | POLLOUT, 0};
    // The added millisecond rounds up, so that a remainder such as 0.4 ms waits instead of
    // spinning with a zero timeout.
    if (poll(&p, 1, static_cast<int>(left * 1000) + 1) > 0 && (p.revents & POLLIN)) readAll();
  }
}

void PtySession::kill(int signal) { ::kill(pid_, signal); }

void PtySession::hangUp() {
  if (master_ >= 0) close(master_);
  // poll() ignores a negative descriptor and write() fails on it, so after this send() returns at
  // once and wait() still works.
  master_ = -1;
}

void PtySession::stopOutput() { tcflow(slave_, TCOOFF); }

void PtySession::startOutput() { tcflow(slave_, TCOON); }

void PtySession::takeOutput() {
  // At most 256 KB, so that a program that writes without end cannot hold
  // the test here.
  for (int i = 0; i < 64; ++i) {
    size_t before = output_.size();
    readFor(0);
    if (output_.size() == before) return;
  }
}

int PtySession::wait(double seconds) {
  double end = monotonicSeconds() + seconds;
  for (;;) {
    int status;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // The terminal can still hold bytes written just before the program ended; they are
      // collected before returning.
      readAll();
      return decodeStatus(status);
    }
    if (monotonicSeconds() > end) return -1;
    // This is both the pause between checks and a drain: a program blocked on a full terminal
    // could not end otherwise.
    readFor(0.01);
  }
}

termios PtySession::settings() const {
  termios t = {};
  tcgetattr(slave_, &t);
  return t;
}

bool PtySession::terminalAsFound() const {
  termios now = settings();
  return memcmp(&initial_, &now, sizeof now) == 0;
}

BackgroundProcess::~BackgroundProcess() { stop(); }

void BackgroundProcess::start(const std::vector<std::string>& argv, const std::string& outputFile) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    // In a session of its own, it does not get the Ctrl-C typed at the terminal the tests run in.
    setsid();
    execOrDie(argv);
  }
}

void BackgroundProcess::stop() {
  // Makes a second call harmless, as when the destructor follows an explicit stop().
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // 200 rounds of 10 ms give the program about two seconds to end by itself before SIGKILL.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    usleep(10000);
  }
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Each key is sent only after its prompt has appeared. The first prompt that fails to come ends
// the sequence.
std::string signOn(PtySession& program, const std::string& answer) {
  if (!program.expect("Okay? (Y/N)")) return program.output();
  program.send(answer);
  if (!program.expect("Touch any key when ready.")) return program.output();
  program.send(" ");
  if (!program.expect("<ESC> = EXIT")) return program.output();
  return "";
}

std::string buildDir() {
  const char* dir = getenv("LINK_BUILD_DIR");
  // An absolute path keeps working after a child's chdir(). realpath() allocates the result, hence
  // the free(), and gives null on failure, when "." is used.
  char* absolute = realpath(dir ? dir : ".", nullptr);
  std::string path = absolute ? absolute : ".";
  free(absolute);
  return path;
}

bool waitForPath(const std::string& path, double seconds) {
  double end = monotonicSeconds() + seconds;
  struct stat st;
  while (stat(path.c_str(), &st) != 0) {
    if (monotonicSeconds() > end) return false;
    usleep(10000);
  }
  return true;
}

int runPiped(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
             std::string* output, double seconds) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    // With its own copy of the write end open, the child would never see the end of its input.
    close(in[1]);
    close(out[0]);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execOrDie(argv);
  }
  close(in[0]);
  // Once the parent's copy is closed, read() can return 0 when the program's side closes.
  close(out[1]);
  if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    throw std::runtime_error("write to the program failed");
  close(in[1]);
  double end = monotonicSeconds() + seconds;
  pollfd p = {out[0], POLLIN, 0};
  for (;;) {
    if (poll(&p, 1, 50) > 0) {
      char buf[4096];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n > 0) output->append(buf, n);
      // A closed pipe is always ready; with -1 poll() ignores it and just sleeps 50 ms a round
      // until the program ends.
      if (n == 0) p.fd = -1;
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      close(out[0]);
      return decodeStatus(status);
    }
    if (monotonicSeconds() > end) {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      close(out[0]);
      return -1;
    }
  }
}
