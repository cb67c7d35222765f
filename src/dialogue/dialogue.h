#ifndef DIALOGUE_DIALOGUE_H_
#define DIALOGUE_DIALOGUE_H_

#include <string>
#include <vector>

#include "platform/console.h"

struct ProgramContext;

/// When a message is pending: beep, print it and an empty line, empty it.
void showPendingMessage(ProgramContext& ctx);

/// Prints a line that tells the operator something (a notice, a problem),
/// and notes it in the trace.
void tellLine(ProgramContext& ctx, const std::string& line);

/// Waits for one key from the operator and takes it (not upper-cased). The end
/// of keyboard input or a stop signal runs the abort sequence instead, and so
/// does a port that vanishes meanwhile (see LinkPort::lookForVanishedPort).
Key waitKey(ProgramContext& ctx);

/// Waits for a key and takes it; its value is not used.
void waitAnyKey(ProgramContext& ctx);

/// Prints the prompt, stays on the line and reads one typed line; returns it
/// without the line end, possibly empty. The end of keyboard input, a stop
/// signal or a port that vanishes runs the abort sequence instead.
std::string promptLine(ProgramContext& ctx, const std::string& prompt);

/// The prompt with a default: the question, " (default = ", the value (as
/// screenText() shows it, since it may come from the cable), ")", " > ". A
/// default of "?" (none) leaves out the part in parentheses.
std::string promptWithDefault(const std::string& question, const std::string& defaultValue);

/// A key question's answer.
enum class Answer { Yes, No };

/// The redrawn key question: clears the screen, beeps when `beep`, prints the
/// lines and waits for a key; "Y" or "N" (either case) answer it, and Enter
/// counts as "Y" when `enterMeansYes`. Any other key asks again from the
/// clearing of the screen.
Answer askYesNoRedrawn(ProgramContext& ctx, const std::vector<std::string>& lines, bool beep,
                       bool enterMeansYes = false);

/// The silent key question: the caller has shown the question; keys are taken
/// one after another, nothing printed, until "Y" or "N" (either case) comes.
/// `question`, the line the caller showed, names the answer in the trace.
Answer waitYesNo(ProgramContext& ctx, const std::string& question);

#endif  // DIALOGUE_DIALOGUE_H_
