#ifndef TEXTXFER_CHECK_TEXT_H_
#define TEXTXFER_CHECK_TEXT_H_

#include <cstdint>
#include <string>
#include <vector>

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

/// What the first reading of a received text file leaves for the check: a
/// 64-bit digest of each line, 8 bytes a line whatever it holds.
class TextDigests {
 public:
  void addLine(const std::string& line) { digests_.push_back(digestOf(line)); }
  const std::vector<uint64_t>& digests() const { return digests_; }
  static uint64_t digestOf(const std::string& line);

 private:
  std::vector<uint64_t> digests_;
};

/// After a text file has been received (--verify): reads the HP-71's
/// current text file a second time and compares it with the first reading;
/// the second reading is neither stored, shown nor printed. `pcName` names
/// the PC file, which keeps the first reading.
void checkReceivedText(ProgramContext& ctx, const TextDigests& first, const std::string& pcName);

#endif  // TEXTXFER_CHECK_TEXT_H_
