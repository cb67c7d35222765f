#include "link/exchange.h"

#include "link/link_port.h"
#include "link/pace_wait.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "program/program_context.h"

std::string receivePaced(ProgramContext& ctx) {
  std::string line = ctx.link.receiveLine();
  // The pause runs from the reply's arrival: looking at the keys and showing
  // what came before it take part of the pause, not time of their own.
  const double arrived = ctx.link.lastLineArrival();
  ctx.console.flush();
  paceWaitSince(ctx.clock, arrived);
  return line;
}

void answerRequest(ProgramContext& ctx, const std::string& text) {
  receivePaced(ctx);
  ctx.link.sendLine(text);
}
