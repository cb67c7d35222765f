#include "startup/start_up.h"

#include <sstream>

#include "base/number_text.h"
#include "console/dialogue.h"
#include "link/link_port.h"
#include "link/program_context.h"

namespace {

/// Prints why the port is not open, one screen line per line of the reason,
/// then an empty line.
void showOpenError(ProgramContext& ctx, const std::string& openError) {
  ctx.console.beep();
  std::istringstream reason(openError);
  for (std::string line; std::getline(reason, line);) ctx.console.printLine(line);
  ctx.console.printLine("");
}

void confirmPort(ProgramContext& ctx) {
  std::string openError;
  if (!ctx.link.isOpen()) ctx.link.open(&openError);
  for (;;) {
    ctx.console.clearScreen();
    if (!ctx.link.isOpen()) showOpenError(ctx, openError);
    ctx.console.printLine("COMM port = " + ctx.link.portName() + " (" + ctx.link.device() + ")");
    ctx.console.printLine("");
    ctx.console.printLine("Okay? (Y/N)");
    Key key = upperCase(waitKey(ctx));
    if (key == "Y" || key == "\r" || key == "\n") {
      if (ctx.link.isOpen() || ctx.link.open(&openError)) return;
    } else if (key == "N") {
      ctx.link.switchPort(&openError);
    }
  }
}

}  // namespace

void startUp(ProgramContext& ctx) {
  confirmPort(ctx);

  ctx.console.clearScreen();
  ctx.console.printLine("Run ZEB on HP-71.");
  ctx.console.printLine("");
  ctx.console.printLine("Touch any key when ready.");
  waitAnyKey(ctx);

  ctx.link.sendLine("1");
  ctx.console.clearScreen();
  ctx.console.printLine("Connecting with HP-71.");
  ctx.console.printLine("");
  ctx.console.printLine("Stand by.");

  Hp71Status& status = ctx.status;
  status.defaultHp71CoordFile = ctx.link.receiveLine();
  status.hp71Count = int32Value(ctx.link.receiveLine());
  status.hp71DescWidth = int16Value(ctx.link.receiveLine());
  status.defaultHp71TextFile = ctx.link.receiveLine();
}
