#include "pcfiles/pc_file_name.h"

#include <filesystem>

#include "base/number_text.h"
#include "dialogue/dialogue.h"
#include "link/support_note.h"
#include "pcfiles/pc_path.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "program/program_context.h"

namespace {

/// Why a name fails the structural check, as a line for the operator: ""
/// when it passes. Only the file part (after the last backslash) is looked at.
std::string fileNameFault(const std::string& name) {
  size_t slash = name.rfind('\\');
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string count = std::to_string(file.size());
  if (file.size() > 12)
    return file + " has " + count +
           " characters: a name has at most 8, a dot and 3 more.";
  size_t lastDot = 0;  // counted from 1; 0 = no dot
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '.') continue;
    if (lastDot != 0) return file + " has a second dot: a name has one at most.";
    if (i == 0) return file + " starts with a dot: a name has 1 to 8 characters before it.";
    size_t after = file.size() - (i + 1);
    if (after > 3)
      return file + " has " + std::to_string(after) + " characters after its dot: 3 at most.";
    lastDot = i + 1;
  }
  if (lastDot > 9)
    return file + " has " + std::to_string(lastDot - 1) +
           " characters before its dot: 8 at most.";
  if (lastDot == 0 && file.size() > 8)
    return file + " has " + count + " characters and no dot: 8 at most without one.";
  return "";
}

/// Why a present destination may not be replaced: "" when it may (a file,
/// or a symbolic link, which is replaced and its target left alone).
std::string refusalOfPresent(const std::string& name, const std::string& path) {
  // Something that cannot be looked at counts as a file (the question
  // comes, and the deletion tells why it fails).
  switch (pathKind(path, nullptr)) {
    case PathKind::None:
    case PathKind::File:
    case PathKind::Link:
      return "";
    case PathKind::Folder:
      return name + " is a directory, not a file. Type another name.";
    case PathKind::Device:
      return name + " is a device, not a file. Type another name.";
    case PathKind::Pipe:
      return name + " is a named pipe, not a file. Type another name.";
    case PathKind::Socket:
      return name + " is a socket, not a file. Type another name.";
    case PathKind::Other:
      break;
  }
  return name + " is not a regular file. Type another name.";
}

/// Why `path` may not be taken for the file of a transfer: it is a file this
/// run writes in another role (the trace, the printer's file, a printed
/// document kept); "" when it is none of them. Any name for it counts: a
/// hard link, a symbolic link, another case.
std::string roleRefusal(ProgramContext& ctx, const std::string& name, const std::string& path) {
  FileIdentity here, followed;
  pathKind(path, &here);
  std::string resolved = resolvedPath(path);
  if (!resolved.empty()) pathKind(resolved, &followed);
  if (ctx.traceFile.known() && (here == ctx.traceFile || followed == ctx.traceFile))
    return name + " is the trace file of this run (--trace). Type another name.";
  std::string printerFile = ctx.printer.destinationFile();
  if (!printerFile.empty() && sameFile(path, printerFile))
    return name + " is the printer's file of this run (--printer). Type another name.";
  for (const std::string& kept : ctx.printer.keptDocuments())
    if (sameFile(path, kept))
      return name + " holds a document this run could not print. Type another name.";
  return "";
}

// True means the old file is gone. On failure the reason waits in pendingMessage, and false sends
// askPcFileName() back to its prompt.
bool deleteAfterYes(ProgramContext& ctx, const std::string& name, const std::string& path) {
  std::string reason;
  if (removeFile(path, &reason)) return true;
  ctx.pendingMessage = name + " cannot be deleted: " + reason;
  return false;
}

}  // namespace

bool checkPcFileName(ProgramContext& ctx, const std::string& name) {
  std::string fault = fileNameFault(name);
  if (fault.empty()) return true;
  ctx.pendingMessage = "Bad file name\n" + fault;
  return false;
}

bool pcFileExists(const std::string& name) {
  PcPath where;
  // Resolution gets no place for a reason, so a failed probe leaves pendingMessage untouched.
  if (!resolvePcPath(name, &where, nullptr) || where.kind != PcPath::Present) return false;
  // Opened without waiting, so that a named pipe does not hold the probe.
  File probe;
  return probe.open(where.path, File::Mode::ReadRegular, nullptr);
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
    // No file is taken for two roles at once.
    std::string ownFile = roleRefusal(ctx, answer.name, answer.path);
    if (!ownFile.empty()) {
      ctx.pendingMessage = ownFile;
      continue;
    }
    if (role == PcFileRole::Source) {
      if (!pcFileExists(answer.name)) {
        ctx.pendingMessage = answer.name + " does not exist.";
        continue;
      }
    } else if (where.kind == PcPath::Present) {
      // Only a file is ever replaced: a device, a pipe, a socket and a
      // directory are left as they are.
      std::string refusal = refusalOfPresent(answer.name, answer.path);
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
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(answer.path, ec);
    supportNote(ctx, "PC file " + answer.name + " is " + (ec ? answer.path : full.string()));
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
  tellLine(ctx, name + " already exists.");
  ctx.console.printLine("");
  ctx.console.printLine("Do you wish to delete it? (Y/N)");
  // Waits without repainting: the screen is cleared and the beep given once, before the question.
  if (waitYesNo(ctx, "Do you wish to delete it? (Y/N)") == Answer::No) return false;
  return deleteAfterYes(ctx, name, path);
}
