/*
 * Carries the exchange with the operator: printed lines, single keys, typed lines and yes/no
 * questions, with trace notes of what was shown and answered. The key questions take their keys
 * through waitKey(), so a stop, the end of input or a vanished port ends them alike. promptLine()
 * reads a whole line instead and makes those checks itself.
 */
#include "dialogue/dialogue.h"

#include "base/number_text.h"
#include "base/screen_text.h"
#include "link/link_port.h"
#include "link/support_note.h"
#include "program/program_context.h"

void showPendingMessage(ProgramContext& ctx) {
  if (ctx.pendingMessage.empty()) return;
  ctx.console.beep();
  size_t from = 0;
  for (;;) {
    size_t end = ctx.pendingMessage.find('\n', from);
    // On the last line `end` is npos, so the length asked for exceeds what is left and substr()
    // stops at the end of the text.
    std::string line = ctx.pendingMessage.substr(from, end - from);
    supportNote(ctx, "screen: " + line);
    ctx.console.printLine(line);
    if (end == std::string::npos) break;
    from = end + 1;
  }
  ctx.console.printLine("");
  ctx.pendingMessage.clear();
}

void tellLine(ProgramContext& ctx, const std::string& line) {
  supportNote(ctx, "screen: " + line);
  ctx.console.printLine(line);
}

Key waitKey(ProgramContext& ctx) {
  for (;;) {
    if (!ctx.console.waitForKeyOrPort(nullptr, LinkPort::kVanishLookMs))
      abortAndExit(ctx.link, ctx.console.stopStatus());
    // Looked at after the wait and before the key is taken, so that a key pressed for a port that
    // has gone is not handed to the caller as an answer.
    ctx.link.lookForVanishedPort();
    Key key = ctx.console.takeKey();
    if (ctx.console.stopStatus() > 0) abortAndExit(ctx.link, ctx.console.stopStatus());
    // An empty key is no answer: the wait starts again.
    if (!key.empty()) return key;
  }
}

void waitAnyKey(ProgramContext& ctx) { waitKey(ctx); }

std::string promptLine(ProgramContext& ctx, const std::string& prompt) {
  ctx.console.print(prompt);
  std::string line = ctx.console.readLineLooking([&ctx] { ctx.link.lookForVanishedPort(); },
                                                 LinkPort::kVanishLookMs);
  // A status of 0 ends the program here too, while waitKey(), once its wait has succeeded, stops
  // only for one above 0.
  if (ctx.console.stopStatus() >= 0) abortAndExit(ctx.link, ctx.console.stopStatus());
  supportNote(ctx, "typed " + quoted(line) + " at " + quoted(prompt));
  // Nothing is made of the answer (a file created, say) for a port that has
  // gone meanwhile.
  ctx.link.lookForVanishedPort();
  return line;
}

std::string promptWithDefault(const std::string& question, const std::string& defaultValue) {
  if (defaultValue == "?") return question + " > ";
  return question + " (default = " + screenText(defaultValue) + ") > ";
}

namespace {

bool isYes(const Key& key) { return upperCase(key) == "Y"; }
bool isNo(const Key& key) { return upperCase(key) == "N"; }
bool isEnter(const Key& key) { return key == "\r" || key == "\n"; }

}  // namespace

Answer askYesNoRedrawn(ProgramContext& ctx, const std::vector<std::string>& lines, bool beep,
                       bool enterMeansYes) {
  // What the question tells besides itself, once however often it is drawn.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (!lines[i].empty()) supportNote(ctx, "screen: " + lines[i]);
  for (;;) {
    ctx.console.clearScreen();
    if (beep) ctx.console.beep();
    for (const std::string& line : lines) ctx.console.printLine(line);
    Key key = waitKey(ctx);
    // The last line is the question and is traced only with its answer; an empty `lines` has no
    // back() to quote.
    const std::string question = lines.empty() ? "" : " at " + quoted(lines.back());
    if (isYes(key) || (enterMeansYes && isEnter(key))) {
      supportNote(ctx, "answered Y" + question);
      return Answer::Yes;
    }
    if (isNo(key)) {
      supportNote(ctx, "answered N" + question);
      return Answer::No;
    }
  }
}

Answer waitYesNo(ProgramContext& ctx, const std::string& question) {
  for (;;) {
    Key key = waitKey(ctx);
    if (!isYes(key) && !isNo(key)) continue;
    supportNote(ctx,
                std::string("answered ") + (isYes(key) ? "Y" : "N") + " at " + quoted(question));
    return isYes(key) ? Answer::Yes : Answer::No;
  }
}
