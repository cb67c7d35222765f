#ifndef LINK_EXCHANGE_H_
#define LINK_EXCHANGE_H_

#include <string>

struct ProgramContext;

/// Waits for the HP-71's next line, then makes the pacing pause, so that the
/// PC may send at once. Returns the line.
std::string receivePaced(ProgramContext& ctx);

/// One step of a paced dialogue: waits for the HP-71's line (its request),
/// makes the pacing pause and sends `text` with sendLine.
void answerRequest(ProgramContext& ctx, const std::string& text);

#endif  // LINK_EXCHANGE_H_
