#include "textxfer/pc_file_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/number_text.h"
#include "console/dialogue.h"
#include "link/program_context.h"
#include "platform/console.h"
#include "platform/fail.h"
#include "platform/file_identity.h"
#include "textxfer/pc_path.h"

namespace {

bool fileNameFails(const std::string& name) {
  size_t slash = name.rfind('\\');
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  if (file.size() > 12) return true;
  size_t lastDot = 0;  // counted from 1; 0 = no dot
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '.') continue;
    if (lastDot != 0) return true;
    if (i == 0) return true;
    if (file.size() - (i + 1) > 3) return true;
    lastDot = i + 1;
  }
  if (lastDot > 9) return true;
  if (lastDot == 0 && file.size() > 8) return true;
  return false;
}

/// Deletes what `path` names, never a directory; a file that is gone
/// already counts as deleted.
bool deletePcFile(const std::string& path, std::string* err) {
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return fail(err, std::strerror(errno));
}

/// What stands at a destination's path, as far as replacing it goes.
enum class PresentKind { File, Link, Directory, Device, Pipe, Socket, Other };

/// What `path` is, without following a symbolic link, and its identity.
/// Something that cannot be looked at counts as a file (the question comes,
/// and the deletion tells why it fails).
PresentKind presentKind(const std::string& path, FileIdentity* identity) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return PresentKind::File;
  identity->device = static_cast<uint64_t>(st.st_dev);
  identity->inode = static_cast<uint64_t>(st.st_ino);
  if (S_ISREG(st.st_mode)) return PresentKind::File;
  if (S_ISLNK(st.st_mode)) return PresentKind::Link;
  if (S_ISDIR(st.st_mode)) return PresentKind::Directory;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return PresentKind::Device;
  if (S_ISFIFO(st.st_mode)) return PresentKind::Pipe;
  if (S_ISSOCK(st.st_mode)) return PresentKind::Socket;
  return PresentKind::Other;
}

/// Why a present destination may not be replaced: "" when it may (a file,
/// or a symbolic link, which is replaced and its target left alone).
std::string refusalOfPresent(ProgramContext& ctx, const std::string& name,
                             const std::string& path) {
  FileIdentity identity;
  PresentKind kind = presentKind(path, &identity);
  if (ctx.traceFile.known() && identity == ctx.traceFile)
    return name + " is the trace file of this run (--trace). Type another name.";
  switch (kind) {
    case PresentKind::File:
    case PresentKind::Link:
      return "";
    case PresentKind::Directory:
      return name + " is a directory, not a file. Type another name.";
    case PresentKind::Device:
      return name + " is a device, not a file. Type another name.";
    case PresentKind::Pipe:
      return name + " is a named pipe, not a file. Type another name.";
    case PresentKind::Socket:
      return name + " is a socket, not a file. Type another name.";
    case PresentKind::Other:
      break;
  }
  return name + " is not a regular file. Type another name.";
}

bool deleteAfterYes(ProgramContext& ctx, const std::string& name, const std::string& path) {
  std::string reason;
  if (deletePcFile(path, &reason)) return true;
  ctx.pendingMessage = name + " cannot be deleted: " + reason;
  return false;
}

}  // namespace

bool checkPcFileName(ProgramContext& ctx, const std::string& name) {
  if (!fileNameFails(name)) return true;
  ctx.pendingMessage = "Bad file name";
  return false;
}

bool pcFileExists(const std::string& name) {
  PcPath where;
  if (!resolvePcPath(name, &where, nullptr) || where.kind != PcPath::Present) return false;
  // Non-blocking, so that a named pipe does not hold the probe.
  int fd = open(where.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

PcFileAnswer askPcFileName(ProgramContext& ctx, const std::string& prompt, PcFileRole role,
                           const PcFileAcceptor& accept, const std::vector<std::string>& heading) {
  for (;;) {
    ctx.console.clearScreen();
    showPendingMessage(ctx);
    for (const std::string& line : heading) ctx.console.printLine(line);
    PcFileAnswer answer;
    answer.name = upperCase(promptLine(ctx, prompt));
    if (answer.name.empty()) {
      answer.abandoned = true;
      return answer;
    }
    if (!checkPcFileName(ctx, answer.name)) continue;

    PcPath where;
    if (!resolvePcPath(answer.name, &where, &ctx.pendingMessage)) continue;
    answer.path = where.path;
    if (role == PcFileRole::Source) {
      if (!pcFileExists(answer.name)) {
        ctx.pendingMessage = answer.name + " does not exist.";
        continue;
      }
    } else if (where.kind == PcPath::Present) {
      // Only a file is ever replaced: a device, a pipe, a socket, a
      // directory and the trace are left as they are.
      std::string refusal = refusalOfPresent(ctx, answer.name, answer.path);
      if (!refusal.empty()) {
        ctx.pendingMessage = refusal;
        continue;
      }
      // Present counts, readable or not: nothing is replaced unasked.
      bool replaced = role == PcFileRole::TextDestination
                          ? askOverwrite(ctx, answer.name, answer.path)
                          : askDelete(ctx, answer.name, answer.path);
      if (!replaced) continue;
    }
    std::string refusal;
    if (accept && !accept(answer, &refusal)) {
      ctx.pendingMessage = refusal;
      continue;
    }
    return answer;
  }
}

bool askOverwrite(ProgramContext& ctx, const std::string& name, const std::string& path) {
  Answer a =
      askYesNoRedrawn(ctx, {name + " already exists.", "", "Do you wish to overwrite it?"}, true);
  if (a == Answer::No) return false;
  return deleteAfterYes(ctx, name, path);
}

bool askDelete(ProgramContext& ctx, const std::string& name, const std::string& path) {
  ctx.console.clearScreen();
  ctx.console.beep();
  ctx.console.printLine(name + " already exists.");
  ctx.console.printLine("");
  ctx.console.printLine("Do you wish to delete it? (Y/N)");
  if (waitYesNo(ctx) == Answer::No) return false;
  return deleteAfterYes(ctx, name, path);
}
