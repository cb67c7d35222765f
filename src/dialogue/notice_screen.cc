/*
 * Messages that need the operator's answer take over the whole screen until a key is pressed. A
 * printer's notice is fetched, cut at its line feeds and shown the same way, and both paths leave
 * a trace through supportNote().
 */
#include "dialogue/notice_screen.h"

#include "dialogue/dialogue.h"
#include "link/support_note.h"
#include "platform/console.h"
#include "platform/printer.h"
#include "program/program_context.h"

void showNoticeScreen(ProgramContext& ctx, const std::vector<std::string>& lines) {
  ctx.console.clearScreen();
  ctx.console.beep();
  for (const std::string& line : lines) {
    supportNote(ctx, "screen: " + line);
    ctx.console.printLine(line);
  }
  ctx.console.printLine("");
  ctx.console.printLine("Press any key to continue.");
  waitAnyKey(ctx);
}

void showPrinterNotice(ProgramContext& ctx) {
  std::string notice = ctx.printer.takeNotice();
  supportNote(ctx, notice.empty() ? "printing: the printer took every document"
                                  : "printing: a document could not be printed");
  if (notice.empty()) return;
  std::vector<std::string> lines;
  size_t from = 0;
  // The rest after the last line feed is added behind the loop: "a\nb" gives "a" and "b", and a
  // text without a line feed stays one line.
  for (size_t end; (end = notice.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(notice.substr(from, end - from));
  lines.push_back(notice.substr(from));
  showNoticeScreen(ctx, lines);
}
