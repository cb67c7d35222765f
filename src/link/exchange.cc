/*
 * Blocks for one received line, flushes the console so held output shows during the pause, and
 * only then answers.
 */
#include "link/exchange.h"

#include "link/link_port.h"
#include "link/pace_wait.h"
#include "platform/console.h"
#include "program/program_context.h"

std::string receivePaced(ProgramContext& ctx) {
  std::string line = ctx.link.receiveLine();
  ctx.console.flush();
  paceWait(ctx.clock);
  return line;
}

void answerRequest(ProgramContext& ctx, const std::string& text) {
  receivePaced(ctx);
  ctx.link.sendLine(text);
}
