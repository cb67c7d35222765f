#ifndef TEXTXFER_CHECK_TEXT_H_
#define TEXTXFER_CHECK_TEXT_H_

#include <cstdint>
#include <string>

struct ProgramContext;

/// After a text file has been sent (--verify): selects the HP-71 file
/// `hp71Name` as a receive does (it is the one just written, so the HP-71's
/// current text file stays the same), reads it back and compares it line by
/// line, each line as it was sent, with the PC file at `sourcePath` read
/// once more alongside (`sourceName` names it). The result goes below the
/// transfer's summary (CheckReport). Ending the program meanwhile says the
/// check was cut short.
void checkSentText(ProgramContext& ctx, const std::string& sourcePath,
                   const std::string& sourceName, const std::string& hp71Name);

/// After a text file has been received (--verify): reads the HP-71's
/// current text file a second time and compares it, line by line, with the
/// PC file at `pcPath` just written (`pcName` names it), read back a line
/// at a time alongside; the second reading is neither stored, shown nor
/// printed. The PC file keeps the first reading, of `firstLines` lines.
void checkReceivedText(ProgramContext& ctx, const std::string& pcPath, const std::string& pcName,
                       int64_t firstLines);

#endif  // TEXTXFER_CHECK_TEXT_H_
