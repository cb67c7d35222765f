/*
 * Passes notes to the link's wire trace and wraps quoted text without escaping quotes inside.
 */
#include "link/support_note.h"

#include "link/link_port.h"
#include "platform/wire_trace.h"
#include "program/program_context.h"

void supportNote(ProgramContext& ctx, const std::string& text) {
  if (ctx.link.trace != nullptr) ctx.link.trace->note(text);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
