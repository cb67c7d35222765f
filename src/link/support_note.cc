#include "link/support_note.h"

#include "link/link_port.h"
#include "link/program_context.h"
#include "platform/wire_trace.h"

void supportNote(ProgramContext& ctx, const std::string& text) {
  if (ctx.link.trace != nullptr) ctx.link.trace->note(text);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
