#ifndef PROGRAM_HP71_STATUS_H_
#define PROGRAM_HP71_STATUS_H_

#include <cstdint>
#include <string>

/// What the HP-71 reports about its current files, in its reply to the
/// connect command and after a coordinate file is chosen; held in the
/// ProgramContext for the whole run.
struct Hp71Status {
  /// HP-71 coordinate file offered as default; "?" = none.
  std::string defaultHp71CoordFile = "?";
  /// Highest point number of that file; 0 = the file does not exist.
  int32_t hp71Count = 0;
  /// Description width of that file; 0 = no descriptor file.
  int16_t hp71DescWidth = 0;
  /// HP-71 text file offered as default; "?" = none.
  std::string defaultHp71TextFile = "?";
};

#endif  // PROGRAM_HP71_STATUS_H_
