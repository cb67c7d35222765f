#ifndef SIM_ZEBSIM_OPTIONS_H_
#define SIM_ZEBSIM_OPTIONS_H_

#include <string>
#include <vector>

#include "sim/bit_flips.h"
#include "sim/sim_options.h"

/// The command line of zebsim.
struct ZebsimOptions {
  std::string storeDir;   ///< "" = start with no files
  bool readOnly = false;  ///< keep received files in memory only
  std::string linkPath;   ///< "" = no symlink
  std::string logPath;    ///< "" = no log
  std::string tracePath;  ///< "" = no wire trace
  int baud = 0;           ///< 0 = full speed
  int quietMs = 30;
  int emptyLineMs = 500;
  /// Bytes from the PC after which zebsim reads no more from the device; -1
  /// = it always reads.
  int stopReadingAfter = -1;
  /// How long the reading stays stopped; 0 = for good.
  int stopReadingMs = 0;
  bool help = false;     ///< -h, --help
  bool version = false;  ///< -V, --version
  SimOptions sim;
  /// Bits the cable flips in what the PC sends and in the replies.
  FlipPlan flipToHp71;
  FlipPlan flipToPc;
  /// Picks the bits (and the bytes a rate hits).
  uint64_t flipSeed = 1;
};

/// Reads the arguments after the program name; false with the reason in
/// *err on an unknown option or a bad value.
bool parseZebsimOptions(const std::vector<std::string>& args, ZebsimOptions* options,
                        std::string* err);

/// The text of --help.
extern const char kZebsimUsage[];

#endif  // SIM_ZEBSIM_OPTIONS_H_
