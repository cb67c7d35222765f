#ifndef DIALOGUE_NOTICE_SCREEN_H_
#define DIALOGUE_NOTICE_SCREEN_H_

#include <string>
#include <vector>

struct ProgramContext;

/// A screen of its own for a condition the operator must know about: clears
/// the screen, beeps, shows the lines, an empty line and "Press any key to
/// continue.", then waits for a key.
void showNoticeScreen(ProgramContext& ctx, const std::vector<std::string>& lines);

/// When the printer has something to tell (a document it could not print and
/// where it was kept), shows it on a notice screen; otherwise does nothing.
/// Called once a printed document has ended.
void showPrinterNotice(ProgramContext& ctx);

#endif  // DIALOGUE_NOTICE_SCREEN_H_
