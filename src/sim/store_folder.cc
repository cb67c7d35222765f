/*
 * Turns a folder of plain files into an Hp71Store and writes single files of it back. load() reads
 * text and coordinate files in the order the folder lists them, then the figures, which need their
 * coordinate file in the store, and last the status file. Meanwhile paths_ collects the disk files
 * of each name. The save methods write first and then call replaced(), which deletes the other
 * files recorded for that name, so load() has to come before a save. The parsers and text builders
 * work on strings alone.
 */
#include "sim/store_folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/number_text.h"
#include "platform/fail.h"

namespace fs = std::filesystem;

namespace {

bool readWhole(const fs::path& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  // An empty file inserts nothing and sets the failbit of `all` alone, so it still reads as ""
  // with true.
  all << in.rdbuf();
  *content = all.str();
  return true;
}

// `end` closes a line rather than separating two: "A\n\nB\n" gives "A", "" and "B" with no empty
// line after it, and empty content gives no line.
std::vector<std::string> splitLines(const std::string& content, const std::string& end) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < content.size()) {
    size_t at = content.find(end, from);
    if (at == std::string::npos) {
      lines.push_back(content.substr(from));
      break;
    }
    lines.push_back(content.substr(from, at - from));
    from = at + end.size();
  }
  return lines;
}

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Accepts an optional "-" and one to ten digits, with blanks around them; *value is left alone on
// failure.
bool wholeNumber(const std::string& text, int64_t* value) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  // j - i counts the digits before this one, so an eleventh digit is refused and stoll cannot go
  // out of range.
  for (size_t j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9' || j - i > 9) return false;
  *value = std::stoll(t);
  return true;
}

}  // namespace

Hp71TextFile parseTextFile(const std::string& content) {
  Hp71TextFile file;
  // A single CR LF anywhere makes lone LFs part of the text: "A\r\nB\nC\r\n" gives the lines "A"
  // and "B\nC".
  bool crlf = content.find("\r\n") != std::string::npos;
  file.lines = splitLines(content, crlf ? "\r\n" : "\n");
  return file;
}

namespace {

/// Reads one point line, "number,north,east,elevation,description".
bool parsePointLine(const std::string& line, Hp71Point* point) {
  std::vector<std::string> fields;
  size_t from = 0;
  // Splitting stops after four commas, so the rest of the line stays whole: "1,5,6,7,PIN, NE" has
  // "PIN, NE" as its fifth field.
  while (fields.size() < 4) {
    size_t comma = line.find(',', from);
    if (comma == std::string::npos) break;
    fields.push_back(line.substr(from, comma - from));
    from = comma + 1;
  }
  fields.push_back(line.substr(from));
  int64_t number = 0;
  // Number, north and east are required; north and east may be empty, since their text is not
  // checked.
  if (fields.size() < 3 || !wholeNumber(fields[0], &number) || number < 1) return false;
  *point = Hp71Point{};
  point->number = static_cast<int32_t>(number);
  point->north = trimmed(fields[1]);
  point->east = trimmed(fields[2]);
  // A missing or blank elevation keeps the default that Hp71Point{} gives.
  if (fields.size() > 3 && !trimmed(fields[3]).empty()) point->elevation = trimmed(fields[3]);
  // Not trimmed, because blanks in a description belong to it.
  if (fields.size() > 4) point->description = fields[4];
  return true;
}

/// The lines of a coordinate or figure file that carry something, with their
/// line numbers from 1; comments and blank lines are left out.
std::vector<std::pair<size_t, std::string>> contentLines(const std::string& content) {
  std::vector<std::pair<size_t, std::string>> out;
  std::vector<std::string> lines = splitLines(content, "\n");
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The blank test comes first, so line[0] exists. A "#" counts as a comment mark in the first
    // column only; " #" is taken as content.
    if (trimmed(line).empty() || line[0] == '#') continue;
    out.push_back({n + 1, line});
  }
  return out;
}

std::string lineError(size_t n, const std::string& why) {
  return "line " + std::to_string(n) + ": " + why;
}

// With `description` set, the fourth comma is written even when the text is empty, as in
// "7,10,20,-999999,".
std::string pointLine(const Hp71Point& point, bool description) {
  std::string line = std::to_string(point.number) + "," + point.north + "," + point.east + "," +
                     (point.elevation.empty() ? "-999999" : point.elevation);
  if (description) line += "," + point.description;
  return line + "\n";
}

}  // namespace

// The first content line is the header and each later one a point. Points read before a bad line
// stay in *file, so a caller should use *file only after true.
bool parseCoordFile(const std::string& content, Hp71CoordFile* file, std::string* err) {
  bool header = false;
  for (const auto& [n, line] : contentLines(content)) {
    if (!header) {
      header = true;
      size_t comma = line.find(',');
      int64_t width = 0, count = 0;
      // Without a comma substr(0, npos) takes the whole line as the width.
      if (!wholeNumber(line.substr(0, comma), &width) || width < 0 || width > 255)
        return fail(err, lineError(n, "the first line gives the description width (0 to 255)"));
      if (comma != std::string::npos && (!wholeNumber(line.substr(comma + 1), &count) || count < 0))
        return fail(err, lineError(n, "the count after the width is no point number"));
      file->descWidth = static_cast<int16_t>(width);
      // Set before the points are stored, since putPoint() raises the count: a header "20,2"
      // followed by point 3 ends with a count of 3.
      file->count = static_cast<int32_t>(count);
      continue;
    }
    Hp71Point point;
    if (!parsePointLine(line, &point))
      return fail(err, lineError(n, "a point is number,north,east,elevation,description"));
    file->putPoint(point);
  }
  if (!header) return fail(err, "no description width");
  return true;
}

bool parseFigureFile(const std::string& content, Hp71CoordFile* file, std::string* err) {
  for (const auto& [n, line] : contentLines(content)) {
    Hp71Point point;
    // parsePointLine() would take a fifth field as a description, so a fourth comma is refused
    // here, even with nothing after it.
    if (std::count(line.begin(), line.end(), ',') > 3 || !parsePointLine(line, &point))
      return fail(err, lineError(n, "a figure point is number,north,east,elevation"));
    // Stored directly and not through putPoint(), so figure numbers leave the count alone; of two
    // lines with one number the later wins.
    file->figures[point.number] = point;
  }
  return true;
}

std::string coordFileText(const Hp71CoordFile& file) {
  std::string text = std::to_string(file.descWidth) + "," + std::to_string(file.count) + "\n";
  for (const auto& entry : file.points) text += pointLine(entry.second, true);
  return text;
}

// A figure has no header line, so one without points gives an empty string.
std::string figureFileText(const Hp71CoordFile& file) {
  std::string text;
  for (const auto& entry : file.figures) text += pointLine(entry.second, false);
  return text;
}

// Files read before a failure stay in `store`, so it is complete only when this returns true.
bool StoreFolder::load(const std::string& dir, Hp71Store* store, std::string* err) {
  dir_ = dir;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return fail(err, dir + ": " + ec.message());
  std::vector<fs::path> figures;  // read once their coordinate files are in
  for (const fs::directory_entry& entry : it) {
    if (!entry.is_regular_file()) continue;
    fs::path path = entry.path();
    std::string ext = path.extension().string();
    if (ext == ".fig") figures.push_back(path);
    // Other files, such as README or the ".part" files of writeFile(), are passed over without an
    // error.
    if (ext != ".txt" && ext != ".coord") continue;
    std::string name = upperCase(path.stem().string());
    std::string content;
    if (!readWhole(path, &content)) return fail(err, path.string() + ": cannot be read");
    // Keeps the spelling found on disk: "notes.txt" is listed under NOTES, so a later save can
    // remove it.
    paths_[name].push_back(path.string());
    if (ext == ".txt") {
      store->textFiles[name] = parseTextFile(content);
      continue;
    }
    Hp71CoordFile file;
    std::string why;
    if (!parseCoordFile(content, &file, &why)) return fail(err, path.string() + ": " + why);
    store->coordFiles[name] = file;
  }
  for (const fs::path& path : figures) {
    std::string name = upperCase(path.stem().string());
    // find() and not [], which would create an empty coordinate file for a stray figure.
    auto file = store->coordFiles.find(name);
    std::string content, why;
    if (file == store->coordFiles.end())
      return fail(err, path.string() + ": no coordinate file " + name + ".coord for this figure");
    if (!readWhole(path, &content)) return fail(err, path.string() + ": cannot be read");
    paths_[name].push_back(path.string());
    if (!parseFigureFile(content, &file->second, &why))
      return fail(err, path.string() + ": " + why);
  }
  std::string status;
  // The status file is optional; without it the store's current names stay as they were.
  if (readWhole(fs::path(dir) / "status", &status)) {
    for (std::string line : splitLines(status, "\n")) {
      line = trimmed(line);
      if (line.empty() || line[0] == '#') continue;
      // With no blank in the line the key is all of it, so "coord" alone means that no file is
      // current.
      size_t blank = line.find_first_of(" \t");
      std::string key = line.substr(0, blank);
      std::string value = blank == std::string::npos ? "" : trimmed(line.substr(blank));
      if (key == "coord") {
        // The name is not checked against the files loaded.
        store->currentCoordFile = value.empty() ? "?" : upperCase(value);
      } else if (key == "text") {
        store->currentTextFile = value.empty() ? "?" : upperCase(value);
      } else
        return fail(err,
                    dir + "/status: \"" + line + "\" is neither \"coord NAME\" nor \"text NAME\"");
    }
  }
  return true;
}

bool StoreFolder::writeFile(const std::string& fileName, const std::string& content,
                            std::string* err) {
  fs::path target = fs::path(dir_) / fileName;
  // In the same folder, so that the rename stays on one file system and the target changes from
  // old to new content in one step.
  fs::path temporary = fs::path(dir_) / ("." + fileName + ".part");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    if (!out) return fail(err, temporary.string() + ": cannot be written");
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) return fail(err, target.string() + ": " + ec.message());
  return true;
}

void StoreFolder::replaced(const std::string& name, const std::vector<std::string>& written) {
  std::error_code ec;
  // Paths are compared as strings, so `written` has to be built from dir_ the way load() got its
  // paths. With "notes.txt" recorded and "NOTES.txt" written, the first is removed.
  for (const std::string& old : paths_[name])
    if (std::find(written.begin(), written.end(), old) == written.end()) fs::remove(old, ec);
  paths_[name] = written;
}

bool StoreFolder::saveTextFile(const Hp71Store& store, const std::string& name, std::string* err) {
  const Hp71TextFile* file = store.textFile(name);
  if (file == nullptr) return fail(err, name + ": no such text file");
  std::string content;
  for (const std::string& line : file->lines) content += line + "\r\n";
  if (!writeFile(name + ".txt", content, err)) return false;
  // Reached only after a successful write, so a failed one leaves the old files and their record.
  // Any .coord and .fig of this name go here.
  replaced(name, {(fs::path(dir_) / (name + ".txt")).string()});
  return true;
}

bool StoreFolder::saveCoordFile(const Hp71Store& store, const std::string& name, std::string* err) {
  const Hp71CoordFile* file = store.coordFile(name);
  if (file == nullptr) return fail(err, name + ": no such coordinate file");
  std::vector<std::string> written = {(fs::path(dir_) / (name + ".coord")).string()};
  if (!writeFile(name + ".coord", coordFileText(*file), err)) return false;
  // Without figure points no .fig is listed in `written`, so replaced() deletes one left from
  // before.
  if (!file->figures.empty()) {
    if (!writeFile(name + ".fig", figureFileText(*file), err)) return false;
    written.push_back((fs::path(dir_) / (name + ".fig")).string());
  }
  replaced(name, written);
  return true;
}
