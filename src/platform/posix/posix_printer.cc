/*
 * Collects a document in an unnamed spool file, then feeds it to a shell command or appends it to
 * a file. deliverSpool() chooses between the two by a leading bar in the destination. keepAs()
 * writes the same spool, plus bytes that never reached it, to a named file instead. A command that
 * outlasts its wait is left running, and its process id stays in leftovers_ until reapLeftovers()
 * finds it ended. The spool descriptor, its size and the title belong to one document and are
 * reset together by closeSpool().
 */
#include "platform/posix/posix_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fail.h"
#include "platform/posix/stop_signals.h"
#include "platform/system_clock.h"
#include "platform/terminal_output.h"
#include "platform/write_all.h"

extern char** environ;

namespace {

/// How long the last words on standard error wait for a terminal that takes
/// nothing.
const int kEndingStallMs = 1000;

/// A new anonymous file; -1 when none can be made.
int anonymousFile() {
  char name[] = "/tmp/linkprint-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return -1;
  // With its name removed at once, the file lives only as long as a descriptor to it is open, so
  // nothing stays in /tmp even if the program is killed.
  unlink(name);
  // Keeps this descriptor out of spawned commands; they see only the copies that runCommand()
  // makes with dup2, which do not carry the flag.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

/// Copies all of `from` (from its start) to `to`.
bool copyAll(int from, int to, std::string* err) {
  if (lseek(from, 0, SEEK_SET) < 0) return fail(err, std::strerror(errno));
  char buffer[DocumentPrinter::kSpoolChunk];
  for (;;) {
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(err, std::strerror(errno));
    if (n == 0) return true;
    if (!writeAll(to, buffer, static_cast<size_t>(n), err)) return false;
  }
}

/// The first line of what `fd` holds, from its start.
std::string firstLine(int fd) {
  char buffer[200];
  ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  // pread does not move the offset, which a command still writing its errors shares. Only the
  // first 200 bytes are looked at; without a newline among them, all of them are returned.
  if (n <= 0) return "";
  std::string text(buffer, static_cast<size_t>(n));
  return text.substr(0, text.find('\n'));
}

/// The words of a command line, split at blanks and tabs (quotes are not
/// looked at: only the first word and plain options matter here).
std::vector<std::string> words(const std::string& command) {
  std::vector<std::string> found;
  size_t at = 0;
  while ((at = command.find_first_not_of(" \t", at)) != std::string::npos) {
    size_t end = command.find_first_of(" \t", at);
    // For the last word `end` is npos, which substr takes as "to the end"; the next search from
    // npos finds nothing and ends the loop. "lp\t-d office" gives "lp", "-d" and "office".
    found.push_back(command.substr(at, end == std::string::npos ? end : end - at));
    at = end;
  }
  return found;
}

/// Waits `ms`, less when a stop signal arrives.
void waitStep(int ms) {
  pollfd p = {stopSignalFd(), POLLIN, 0};
  if (poll(&p, 1, ms) > 0 && pendingStopSignal() == 0) {
    // Woken for the console (a continue), not for a stop.
    timespec ts{0, ms * 1000000L};
    // Without this sleep, a descriptor that stays readable would make poll return at once every
    // time and the caller's loop would spin. tv_nsec must stay below one second, so `ms` must be
    // under 1000.
    nanosleep(&ts, nullptr);
  }
}

}  // namespace

std::string defaultPrinterDestination() { return "|lp"; }

PosixPrinter::PosixPrinter(std::string destination, double commandSeconds)
    : DocumentPrinter(std::move(destination), commandSeconds) {}

PosixPrinter::~PosixPrinter() {
  showWait_ = nullptr;  // what it shows on may be gone already
  // Has to run here and not in the base destructor, where virtual calls no longer reach this
  // class's spool functions.
  endPrinting();
}

bool PosixPrinter::openSpool(std::string* err) {
  spoolFd_ = anonymousFile();
  return spoolFd_ >= 0 || fail(err, std::strerror(errno));
}

bool PosixPrinter::appendToSpool(const std::string& bytes, std::string* err) {
  if (writeAll(spoolFd_, bytes.data(), bytes.size(), err)) {
    spoolSize_ += static_cast<off_t>(bytes.size());
    return true;
  }
  // Cuts off a partly written piece: with 100 whole bytes in the spool and 30 of the next 50
  // written, the file goes back to 100. Otherwise keepAs(), which writes the pending bytes after
  // the spool, could put those 30 out twice.
  int ignored = ftruncate(spoolFd_, spoolSize_);
  (void)ignored;
  return false;
}

bool PosixPrinter::deliverSpool(std::string* err) {
  if (!destination_.empty() && destination_[0] == '|')
    return runCommand(destination_.substr(1), err);
  return appendTo(destination_, err);
}

bool PosixPrinter::ending() const { return pendingStopSignal() != 0; }

void PosixPrinter::tellAtTheEnd(const std::string& text) {
  TerminalOutput::tell(STDERR_FILENO, text, kEndingStallMs);
}

bool PosixPrinter::runCommand(const std::string& command, std::string* err) {
  if (command.find_first_not_of(" \t") == std::string::npos)
    return fail(err, "no print command given");
  // The command's standard input is a duplicate of spoolFd_ and shares its offset, which stands at
  // the end after the appends; without the rewind the command would read nothing.
  if (lseek(spoolFd_, 0, SEEK_SET) < 0) return fail(err, std::strerror(errno));
  // A file, unlike a pipe, needs no reader while the command runs, so a command with much to say
  // cannot block on it. If none can be made, its words are dropped and a failure is told by exit
  // status alone.
  int errFd = anonymousFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, spoolFd_, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The command starts with the signals as a shell would give them: this
  // program ignores SIGPIPE and catches the stop signals for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The two signal sets have no effect unless these flags name them.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // The title is "$1" of the shell, never part of the command text.
  const std::string titled = titledCommand(command);
  const std::string title = title_.empty() ? "printed document" : title_;
  // After the text for -c, the shell takes the next argument as $0 and the one after it as $1. The
  // title is thus never parsed, whatever quotes or dollar signs it holds.
  const char* argv[] = {"sh", "-c", titled.c_str(), "sh", title.c_str(), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself. A command that does not exist is not caught here:
  // the shell starts, complains on standard error and exits with a nonzero status.
  if (rc != 0) {
    if (errFd >= 0) close(errFd);
    return fail(err, "cannot run \"" + command + "\": " + std::strerror(rc));
  }

  int status = 0;
  const int stepMs = 5;
  const double start = monotonicSeconds();
  const double end = start + commandSeconds_;
  bool toldWait = false;
  pid_t done;
  // waitpid is asked before the clock, the signal and the operator, so a command that has ended
  // counts as ended even if the time ran out during the last step.
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && monotonicSeconds() < end &&
         pendingStopSignal() == 0 && !(wantsOut_ && wantsOut_())) {
    if (!toldWait && showWait_ && monotonicSeconds() - start >= kWaitShownSeconds) {
      showWait_("Waiting for the printer: \"" + command +
                "\" has not finished. ESC ends the wait.");
      toldWait = true;
    }
    waitStep(stepMs);
  }
  std::string said = errFd >= 0 ? firstLine(errFd) : "";
  if (errFd >= 0) close(errFd);
  if (done == 0) {
    // The process stays a child of this program, so its id must be kept: without a later waitpid
    // it would remain a zombie once it ends.
    leftovers_.push_back(pid);
    runsOn_ = true;
    return fail(err, "\"" + command + "\" has not finished");
  }
  if (done < 0) return fail(err, std::strerror(errno));
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status));
  // The command's own first line is preferred. A silent "exit 3" is told as: "exit 3" ended with
  // exit status 3.
  return fail(err, said.empty() ? "\"" + command + "\" ended with " + how : said);
}

std::string PosixPrinter::titledCommand(const std::string& command) {
  std::vector<std::string> w = words(command);
  // A command that mentions $1 anywhere already places the title itself.
  if (w.empty() || command.find("$1") != std::string::npos) return command;
  auto has = [&w](const std::string& prefix) {
    // Compares beginnings, so "-tmine" counts as a title just like "-t mine". The search starts
    // after the command's own name.
    for (size_t i = 1; i < w.size(); ++i)
      if (w[i].rfind(prefix, 0) == 0) return true;
    return false;
  };
  // The whole first word must match: "lpq" and "/usr/bin/lp" are left as they are, while "lp -d
  // office" gets -t "$1" at its end.
  if (w[0] == "lp" && !has("-t")) return command + " -t \"$1\"";
  if (w[0] == "lpr" && !has("-J") && !has("-T")) return command + " -J \"$1\"";
  return command;
}

bool PosixPrinter::appendTo(const std::string& path, std::string* err) {
  // Non-blocking, so that a printer device that is not ready fails at once.
  int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return failErrno(err, path, errno);
  std::string reason;
  bool copied = copyAll(spoolFd_, fd, &reason);
  // close can report a write error that was held back until then. It is looked at only after a
  // good copy, so that an earlier reason is not replaced.
  if (close(fd) != 0 && copied) return failErrno(err, path, errno);
  return copied || fail(err, path + ": " + reason);
}

// Returns 1 when the document is kept, 0 when the name is taken, so that another can be tried, and
// -1 on any other failure. O_EXCL ensures that an existing file is never overwritten.
int PosixPrinter::keepAs(const char* name, const std::string& pending, std::string* err) {
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return 0;
  if (fd < 0) {
    fail(err, std::strerror(errno));
    return -1;
  }
  // spoolFd_ is -1 when no spool could be opened; the pending bytes are then all there is to keep.
  bool copied = (spoolFd_ < 0 || copyAll(spoolFd_, fd, err)) &&
                writeAll(fd, pending.data(), pending.size(), err);
  close(fd);
  return copied ? 1 : -1;
}

void PosixPrinter::closeSpool() {
  if (spoolFd_ >= 0) close(spoolFd_);
  spoolFd_ = -1;
  spoolSize_ = 0;
  // Keeps the next document from inheriting this title; without one of its own it goes out as
  // "printed document".
  title_.clear();
}

void PosixPrinter::reapLeftovers() {
  std::vector<pid_t> running;
  for (pid_t pid : leftovers_) {
    int status;
    // Only 0 means still running. An id that was just collected, or for which waitpid fails, is
    // dropped from the list.
    if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
  }
  leftovers_.swap(running);
}
