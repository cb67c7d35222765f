#include "startup/start_up.h"

#include <sstream>

#include "base/number_text.h"
#include "base/screen_text.h"
#include "dialogue/dialogue.h"
#include "link/link_port.h"
#include "link/support_note.h"
#include "platform/clock.h"
#include "platform/wire_trace.h"
#include "program/program_context.h"
#include "program/program_exit.h"

namespace {

/// How long the line must have been silent before the connect command goes
/// out: after an ended receive the HP-71 goes on streaming the rest of its
/// range, and those lines must not be taken for the connect reply.
const double kQuietSeconds = 0.2;
/// How long the HP-71 may stay silent after the connect command before it is
/// sent again (see LinkPort::receiveLineResending()).
const double kResendSeconds = 2.0;
/// After a resend, how much longer than the HP-71 took to answer the line
/// must stay quiet before the menu: a slow HP-71 that had heard the first
/// command answers the second one too, and that answer is dropped.
const double kSecondAnswerMargin = 1.0;
/// How often the line is looked at while it is not yet quiet.
const double kDrainPollSeconds = 0.02;
/// After this long without quiet the operator is told, and ESC ends.
const double kDrainNoticeSeconds = 1.0;
/// How much of a refused reply line the screen shows.
const size_t kShownNameLength = 12;

/// Prints the reason, one screen line per line of it.
void showLines(ProgramContext& ctx, const std::string& text) {
  std::istringstream reason(text);
  for (std::string line; std::getline(reason, line);) ctx.console.printLine(line);
}

/// Prints the reason as showLines() does, and notes each line in the trace.
void tellLines(ProgramContext& ctx, const std::string& text) {
  std::istringstream reason(text);
  for (std::string line; std::getline(reason, line);) supportNote(ctx, "screen: " + line);
  showLines(ctx, text);
}

/// Prints why the port is not open, then an empty line.
void showOpenError(ProgramContext& ctx, const std::string& openError) {
  ctx.console.beep();
  tellLines(ctx, openError);
  ctx.console.printLine("");
}

/// Ends the program at the port question while the shown port is not open:
/// nothing has ever been sent, so there is no end command. The reason stays
/// on the screen, and goes whole to standard error as well.
[[noreturn]] void endWithoutPort(ProgramContext& ctx, const std::string& openError) {
  if (ctx.link.trace != nullptr && ctx.console.stopStatus() == 0)
    ctx.link.trace->note(kKeyboardInputEnded);
  if (ctx.link.trace != nullptr)
    ctx.link.trace->note("ended at the port question without an open port, exit status 1");
  ctx.console.clearScreen();
  showLines(ctx, openError);
  ctx.console.flush();
  throw ProgramExit{1, openError};
}

/// A key at the port question. ESC and the end of the keyboard input end the
/// program while the shown port is not open; with the port open ESC is an
/// ordinary key and the end of input ends as at any other question.
Key portQuestionKey(ProgramContext& ctx, const std::string& openError) {
  for (;;) {
    if (!ctx.console.waitForKeyOrPort(nullptr, LinkPort::kVanishLookMs)) {
      if (ctx.console.stopStatus() == 0 && !ctx.link.isOpen()) endWithoutPort(ctx, openError);
      abortAndExit(ctx.link, ctx.console.stopStatus());
    }
    ctx.link.lookForVanishedPort();
    Key key = ctx.console.takeKey();
    if (ctx.console.stopStatus() > 0) abortAndExit(ctx.link, ctx.console.stopStatus());
    if (key == Key(1, kEsc) && !ctx.link.isOpen()) endWithoutPort(ctx, openError);
    if (!key.empty()) return key;
  }
}

void confirmPort(ProgramContext& ctx) {
  std::string openError;
  if (!ctx.link.isOpen()) ctx.link.open(&openError);
  for (;;) {
    ctx.console.clearScreen();
    if (!ctx.link.isOpen()) showOpenError(ctx, openError);
    const std::string& device = ctx.link.device();
    ctx.console.printLine("COMM port = " + ctx.link.portName() + " (" +
                          (device.empty() ? "no device found" : device) + ")");
    ctx.console.printLine("");
    ctx.console.printLine("Okay? (Y/N)");
    Key key = upperCase(portQuestionKey(ctx, openError));
    const std::string question = " at \"COMM port = " + ctx.link.portName() + "\"";
    if (key == "Y" || key == "\r" || key == "\n") supportNote(ctx, "answered Y" + question);
    if (key == "N") supportNote(ctx, "answered N" + question);
    if (key == "Y" || key == "\r" || key == "\n") {
      if (ctx.link.isOpen() || ctx.link.open(&openError)) return;
    } else if (key == "N") {
      ctx.link.switchPort(&openError);
    }
  }
}

/// Drops what arrives until the line has been quiet for `quietSeconds`. Keys
/// stay unread at first (they belong to the connection); once the HP-71 has
/// been sending long enough to tell the operator, keys are taken and ESC
/// ends.
void waitForQuietLine(ProgramContext& ctx, double quietSeconds = kQuietSeconds) {
  const double start = ctx.clock.monotonicSeconds();
  double quietFrom = start;
  bool told = false;
  for (;;) {
    double now = ctx.clock.monotonicSeconds();
    if (ctx.link.discardReceived() > 0)
      quietFrom = now;
    else if (now - quietFrom >= quietSeconds)
      return;
    if (ctx.console.stopStatus() > 0) abortAndExit(ctx.link, ctx.console.stopStatus());
    if (now - start >= kDrainNoticeSeconds && quietFrom > start) {
      if (!told) {
        ctx.console.printLine("");
        supportNote(ctx, "screen: The HP-71 is still sending. Waiting until it stops; ESC ends.");
        ctx.console.printLine("The HP-71 is still sending. Waiting until it stops; ESC ends.");
        ctx.console.flush();
        told = true;
      }
      if (ctx.console.takeKey() == Key(1, kEsc)) {
        supportNote(ctx, "ESC while waiting for the HP-71 to stop sending");
        abortAndExit(ctx.link, 0);
      }
    }
    ctx.clock.sleepFor(kDrainPollSeconds);
  }
}

/// An HP-71 file name (a letter, then letters and digits, at most 8 in all)
/// or "?" for none: what ZEB reports for its current files.
bool isHp71FileName(const std::string& name) {
  if (name == "?") return true;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || name.size() > 8 || !letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !digit(c)) return false;
  return true;
}

/// A refused reply line, short and inert, for the message.
std::string shownName(const std::string& line) {
  if (line.size() <= kShownNameLength) return "\"" + screenText(line) + "\"";
  return "\"" + screenText(line.substr(0, kShownNameLength)) + "...\"";
}

}  // namespace

void startUp(ProgramContext& ctx) {
  confirmPort(ctx);

  for (;;) {
    ctx.console.clearScreen();
    showPendingMessage(ctx);
    ctx.console.printLine("Run ZEB on HP-71.");
    ctx.console.printLine("");
    ctx.console.printLine("Touch any key when ready.");
    waitAnyKey(ctx);
    supportNote(ctx, "a key at \"Touch any key when ready.\"");
    waitForQuietLine(ctx);

    ctx.link.sendLine("1");
    ctx.console.clearScreen();
    ctx.console.printLine("Connecting with HP-71.");
    ctx.console.printLine("");
    ctx.console.printLine("Stand by.");

    LinkPort::FirstAnswer first;
    std::string coordFile = ctx.link.receiveLineResending("1", kResendSeconds, &first);
    int32_t count = int32Value(ctx.link.receiveLine());
    int16_t width = int16Value(ctx.link.receiveLine());
    std::string textFile = ctx.link.receiveLine();
    if (first.resends > 0) waitForQuietLine(ctx, first.secondsToFirstByte + kSecondAnswerMargin);
    if (isHp71FileName(coordFile) && isHp71FileName(textFile)) {
      Hp71Status& status = ctx.status;
      status.defaultHp71CoordFile = coordFile;
      status.hp71Count = count;
      status.hp71DescWidth = width;
      status.defaultHp71TextFile = textFile;
      return;
    }
    ctx.pendingMessage = "The HP-71's answer was not understood (file names " +
                         shownName(coordFile) + ", " + shownName(textFile) + ").";
  }
}
