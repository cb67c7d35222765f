#ifndef SIM_HP71_STORE_H_
#define SIM_HP71_STORE_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One point of an HP-71 coordinate file. The values are kept as the text the
/// HP-71 prints for them; an elevation of "-999999" means none.
struct Hp71Point {
  int32_t number = 0;
  std::string north;
  std::string east;
  std::string elevation = "-999999";
  std::string description;
};

/// An HP-71 coordinate file with its descriptor file.
struct Hp71CoordFile {
  /// Description width in characters; 0 = the file has no descriptor file.
  int16_t descWidth = 0;
  /// Highest point number the file holds room for (what "1" and "4" report);
  /// at least the highest point number stored.
  int32_t count = 0;
  /// The points by number; numbers without a point are empty.
  std::map<int32_t, Hp71Point> points;
  /// The plan-and-profile figure kept with the file: its points by their own
  /// numbers (1 up), apart from `points` and not counted in `count`. Figure
  /// points have no description.
  std::map<int32_t, Hp71Point> figures;

  /// Stores `point`, replacing one of the same number, and raises `count`
  /// when the number lies above it.
  void putPoint(const Hp71Point& point);
};

/// An HP-71 text file: its lines, without line ends.
struct Hp71TextFile {
  std::vector<std::string> lines;
};

/// The files of the HP-71 and the two files ZEB calls current.
/// HP-71 names are upper case without blanks; one name is one file, whatever
/// its kind.
struct Hp71Store {
  /// Current coordinate file; "?" = none.
  std::string currentCoordFile = "?";
  /// Current text file; "?" = none.
  std::string currentTextFile = "?";
  std::map<std::string, Hp71CoordFile> coordFiles;
  std::map<std::string, Hp71TextFile> textFiles;

  /// True when a file of either kind has this name.
  bool exists(const std::string& name) const;
  /// The coordinate or text file of that name, or null.
  const Hp71CoordFile* coordFile(const std::string& name) const;
  const Hp71TextFile* textFile(const std::string& name) const;
  /// Removes the file of that name, of either kind.
  void remove(const std::string& name);
};

/// True for a name the HP-71 accepts for a file: one to eight characters, a
/// letter A to Z first, then letters and digits.
bool validHp71FileName(const std::string& name);

#endif  // SIM_HP71_STORE_H_
