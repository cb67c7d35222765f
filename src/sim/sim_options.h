#ifndef SIM_SIM_OPTIONS_H_
#define SIM_SIM_OPTIONS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Ways the HP-71 misbehaves on request, for fault tests. Reply lines are
/// counted from 1 over the whole life of the simulator, across ZEB sessions.
struct SimFaults {
  /// Number of reply lines sent before the HP-71 falls silent for good;
  /// -1 = never, 0 = it never answers at all.
  int silentAfter = -1;
  /// This reply line stops halfway (its first half, rounded up, no CR LF); the HP-71 is
  /// silent from then on. 0 = none.
  int cutLine = 0;
  /// This reply line goes out without its CR LF; later lines follow as
  /// usual. 0 = none.
  int noLineEnd = 0;
  /// This reply line is replaced by garbage bytes (kGarbage) and its CR LF.
  /// 0 = none.
  int garbageLine = 0;
};

/// The garbage a fault sends: NUL, bytes above 127, ESC, a lone CR and a lone
/// LF, none of which makes a CR LF.
extern const char kGarbage[];
extern const size_t kGarbageSize;

/// Names given to command "8" that the HP-71 refuses with an error text.
struct NameError {
  /// The name, where "*" stands for any run of characters.
  std::string pattern;
  /// The error line sent instead of "+" or "-".
  std::string text;
};

/// How the simulated HP-71 behaves.
struct SimOptions {
  /// Bytes of memory free for a text file sent with "8"; a larger size is
  /// refused with "-".
  int32_t freeMemory = 25000;
  /// Refused names, tried in order before the name is looked up.
  std::vector<NameError> nameErrors;
  SimFaults faults;
  /// Whether "5" and "10" keep north, east and elevation as numbers and give
  /// them back in the HP-71's own form (4, 4 and 3 decimals, "-999999" for
  /// no elevation), not as the texts the PC sent.
  bool storeNumbers = false;
  /// Whether the simulator keeps every byte received (transcript()): for
  /// in-process tests; a long-running simulator keeps none.
  bool keepTranscript = true;
  /// Called with the name of a text file after command "8" has written it,
  /// complete or, when ZEB was ended meanwhile, with the lines so far.
  std::function<void(const std::string& name)> textFileWritten;
  /// Called with the name of the coordinate file after "5" or "10" has
  /// stored points or a figure in it, also when ZEB was ended meanwhile.
  std::function<void(const std::string& name)> coordFileWritten;
};

/// True when `name` matches `pattern` ("*" is any run of characters).
bool nameMatches(const std::string& pattern, const std::string& name);

#endif  // SIM_SIM_OPTIONS_H_
