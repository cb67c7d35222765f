#ifndef SIM_STORE_FOLDER_H_
#define SIM_STORE_FOLDER_H_

#include <map>
#include <string>
#include <vector>

#include "sim/hp71_store.h"

/// An Hp71Store kept in a folder, one plain file per HP-71 file:
///
///   status       "coord NAME" and "text NAME" lines naming the current
///                files (missing: none); "#" lines are comments
///   NAME.txt     a text file, one line per line; lines end with CR LF, or
///                with LF alone in a file that holds no CR LF
///   NAME.coord   a coordinate file: first line the description width,
///                optionally followed by "," and the count; then one point
///                a line, "number,north,east,elevation,description" (the
///                description is the rest of the line and may be left out;
///                an empty elevation is "-999999"); "#" lines are comments
///   NAME.fig     the figure kept with coordinate file NAME: one point a
///                line, "number,north,east,elevation"; "#" lines are comments
///
/// The file name without its extension, upper-cased, is the HP-71 name.
class StoreFolder {
 public:
  /// Reads every file of `dir` into `store`. Returns false with the reason in
  /// *err when the folder or a file cannot be read or a line makes no sense.
  bool load(const std::string& dir, Hp71Store* store, std::string* err);

  /// Writes the text file `name` of `store` back into the folder (CR LF line
  /// ends), replacing the file of that name, of either kind. Returns false
  /// with the reason in *err when it cannot.
  bool saveTextFile(const Hp71Store& store, const std::string& name, std::string* err);

  /// Writes the coordinate file `name` of `store` back as NAME.coord (width
  /// and count, then its points) and NAME.fig (its figure; none when it has
  /// no figure point), replacing the files of that name, of either kind.
  bool saveCoordFile(const Hp71Store& store, const std::string& name, std::string* err);

 private:
  /// Writes `content` to `fileName` in the folder through a temporary file.
  bool writeFile(const std::string& fileName, const std::string& content, std::string* err);
  /// The files of HP-71 name `name` are now `written`; the others go.
  void replaced(const std::string& name, const std::vector<std::string>& written);

  std::string dir_;
  std::map<std::string, std::vector<std::string>> paths_;  ///< HP-71 name -> its files
};

/// Reads a coordinate file in the folder's form. Returns false with *err
/// (line number and reason) on a line that makes no sense.
bool parseCoordFile(const std::string& content, Hp71CoordFile* file, std::string* err);

/// Reads a figure file in the folder's form into the figure of `file`.
bool parseFigureFile(const std::string& content, Hp71CoordFile* file, std::string* err);

/// The folder's form of a coordinate file and of its figure.
std::string coordFileText(const Hp71CoordFile& file);
std::string figureFileText(const Hp71CoordFile& file);

/// Splits text file content into lines by the folder's rule.
Hp71TextFile parseTextFile(const std::string& content);

#endif  // SIM_STORE_FOLDER_H_
