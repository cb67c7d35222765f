#include "sim/store_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/number_text.h"

namespace fs = std::filesystem;

namespace {

bool readWhole(const fs::path& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *content = all.str();
  return true;
}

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

bool wholeNumber(const std::string& text, int64_t* value) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9' || j - i > 9) return false;
  *value = std::stoll(t);
  return true;
}

}  // namespace

Hp71TextFile parseTextFile(const std::string& content) {
  Hp71TextFile file;
  bool crlf = content.find("\r\n") != std::string::npos;
  file.lines = splitLines(content, crlf ? "\r\n" : "\n");
  return file;
}

bool parseCoordFile(const std::string& content, Hp71CoordFile* file, std::string* error) {
  std::vector<std::string> lines = splitLines(content, "\n");
  bool header = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trimmed(line).empty() || line[0] == '#') continue;
    std::string where = "line " + std::to_string(n + 1) + ": ";
    if (!header) {
      header = true;
      size_t comma = line.find(',');
      int64_t width = 0, count = 0;
      if (!wholeNumber(line.substr(0, comma), &width) || width < 0 || width > 255) {
        *error = where + "the first line gives the description width (0 to 255)";
        return false;
      }
      if (comma != std::string::npos &&
          (!wholeNumber(line.substr(comma + 1), &count) || count < 0)) {
        *error = where + "the count after the width is no point number";
        return false;
      }
      file->descWidth = static_cast<int16_t>(width);
      file->count = static_cast<int32_t>(count);
      continue;
    }
    std::vector<std::string> fields;
    size_t from = 0;
    while (fields.size() < 4) {
      size_t comma = line.find(',', from);
      if (comma == std::string::npos) break;
      fields.push_back(line.substr(from, comma - from));
      from = comma + 1;
    }
    fields.push_back(line.substr(from));
    int64_t number = 0;
    if (fields.size() < 3 || !wholeNumber(fields[0], &number) || number < 1) {
      *error = where + "a point is number,north,east,elevation,description";
      return false;
    }
    Hp71Point point;
    point.number = static_cast<int32_t>(number);
    point.north = trimmed(fields[1]);
    point.east = trimmed(fields[2]);
    if (fields.size() > 3 && !trimmed(fields[3]).empty()) point.elevation = trimmed(fields[3]);
    if (fields.size() > 4) point.description = fields[4];
    file->putPoint(point);
  }
  if (!header) {
    *error = "no description width";
    return false;
  }
  return true;
}

bool StoreFolder::load(const std::string& dir, Hp71Store* store, std::string* error) {
  dir_ = dir;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    *error = dir + ": " + ec.message();
    return false;
  }
  for (const fs::directory_entry& entry : it) {
    if (!entry.is_regular_file()) continue;
    fs::path path = entry.path();
    std::string ext = path.extension().string();
    if (ext != ".txt" && ext != ".coord") continue;
    std::string name = upperCase(path.stem().string());
    std::string content;
    if (!readWhole(path, &content)) {
      *error = path.string() + ": cannot be read";
      return false;
    }
    paths_[name] = path.string();
    if (ext == ".txt") {
      store->textFiles[name] = parseTextFile(content);
      continue;
    }
    Hp71CoordFile file;
    std::string why;
    if (!parseCoordFile(content, &file, &why)) {
      *error = path.string() + ": " + why;
      return false;
    }
    store->coordFiles[name] = file;
  }
  std::string status;
  if (readWhole(fs::path(dir) / "status", &status)) {
    for (std::string line : splitLines(status, "\n")) {
      line = trimmed(line);
      if (line.empty() || line[0] == '#') continue;
      size_t blank = line.find_first_of(" \t");
      std::string key = line.substr(0, blank);
      std::string value = blank == std::string::npos ? "" : trimmed(line.substr(blank));
      if (key == "coord") {
        store->currentCoordFile = value.empty() ? "?" : upperCase(value);
      } else if (key == "text") {
        store->currentTextFile = value.empty() ? "?" : upperCase(value);
      } else {
        *error = dir + "/status: \"" + line + "\" is neither \"coord NAME\" nor \"text NAME\"";
        return false;
      }
    }
  }
  return true;
}

bool StoreFolder::saveTextFile(const Hp71Store& store, const std::string& name,
                               std::string* error) {
  const Hp71TextFile* file = store.textFile(name);
  if (file == nullptr) {
    *error = name + ": no such text file";
    return false;
  }
  fs::path target = fs::path(dir_) / (name + ".txt");
  fs::path temporary = fs::path(dir_) / ("." + name + ".txt.part");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const std::string& line : file->lines) out << line << "\r\n";
    out.close();
    if (!out) {
      *error = temporary.string() + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  auto old = paths_.find(name);
  if (old != paths_.end() && fs::path(old->second) != target) fs::remove(old->second, ec);
  fs::rename(temporary, target, ec);
  if (ec) {
    *error = target.string() + ": " + ec.message();
    return false;
  }
  paths_[name] = target.string();
  return true;
}
