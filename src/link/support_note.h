#ifndef LINK_SUPPORT_NOTE_H_
#define LINK_SUPPORT_NOTE_H_

#include <string>

struct ProgramContext;

/// Notes `text` on a line of the wire trace, when the program keeps one:
/// what support needs beside the bytes on the cable (the operator's keys and
/// answers, what the screen told, the PC files, how each pass and the
/// program ended). Nothing happens without a trace.
void supportNote(ProgramContext& ctx, const std::string& text);

/// `text` in double quotes, for a note that quotes what was typed or shown.
std::string quoted(const std::string& text);

#endif  // LINK_SUPPORT_NOTE_H_
