/*
 * Turns the name an operator typed into a path the system can open, and tells whether two paths
 * lead to one file. Where the system does not read PC names itself, resolvePcPath() splits the
 * name at its separators and walks down from the root or the working directory, listing each
 * directory to find the real spelling of the next part. Each step lists the path built so far, so
 * the parts must be taken in order.
 */
#include "pcfiles/pc_path.h"

#include <vector>

#include "base/number_text.h"
#include "platform/fail.h"
#include "platform/paths.h"

namespace {

// Empty parts are dropped, so "A\\/B" gives A and B, and a name of separators alone gives no part.
std::vector<std::string> splitParts(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

/// The entries of `dir` that equal `part` when upper-cased. False when the
/// directory cannot be listed.
bool matchingEntries(const std::string& dir, const std::string& part,
                     std::vector<std::string>* matches) {
  std::vector<std::string> names;
  if (!listFolder(dir, &names)) return false;
  // Only the entry is upper-cased, so `part` must already be in upper case to match.
  for (const std::string& name : names)
    if (upperCase(name) == part) matches->push_back(name);
  return true;
}

std::string joined(const std::string& dir, const std::string& part) {
  if (dir.empty()) return part;
  if (dir == "/") return "/" + part;
  return dir + "/" + part;
}

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// An absent file is still a success; on a false result *where is left untouched.
bool resolvePcPath(const std::string& name, PcPath* where, std::string* err) {
  if (name.find('\0') != std::string::npos)
    return fail(err, "A file name cannot hold a NUL character");
  if (systemReadsPcNames()) {
    where->path = name.empty() ? "." : name;
    where->kind = pathExists(where->path) ? PcPath::Present : PcPath::Absent;
    return true;
  }
  if (name.size() >= 2 && isDriveLetter(name[0]) && name[1] == ':')
    return fail(
        err, name + ": there are no drive letters here; leave out \"" + name.substr(0, 2) + "\"");

  bool fromRoot = !name.empty() && (name[0] == '\\' || name[0] == '/');
  bool endsInSeparator = !name.empty() && (name.back() == '\\' || name.back() == '/');
  std::string path = fromRoot ? "/" : "";
  bool matching = true;
  for (const std::string& part : splitParts(name)) {
    std::string chosen = part;
    // "." and ".." pass through as typed, without being looked up in a listing.
    if (matching && part != "." && part != "..") {
      std::vector<std::string> matches;
      // A directory that cannot be listed counts as no match, and nothing below it is listed. If
      // the root holds only "data", \DATA\NEW\X.TXT becomes /data/NEW/X.TXT.
      if (!matchingEntries(path.empty() ? "." : path, part, &matches) || matches.empty()) {
        matching = false;
      } else if (matches.size() > 1) {
        return fail(err, name + ": several files match \"" + part + "\", differing only in case");
      } else {
        chosen = matches[0];
      }
    }
    path = joined(path, chosen);
  }
  if (path.empty()) path = ".";
  // splitParts() lost the closing separator; it is put back so that the path still asks for a
  // directory. The root already ends in one.
  if (endsInSeparator && path != "/") path += "/";

  where->path = path;
  where->kind = pathExists(path) ? PcPath::Present : PcPath::Absent;
  return true;
}

namespace {

/// `text` with ASCII letters upper-cased.
std::string caseless(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  std::string whereA = resolvedPath(a), whereB = resolvedPath(b);
  if (whereA.empty() || whereB.empty()) return false;
  // Comparing the text first also covers files not made yet, which have no identity to compare.
  if (caseless(whereA) == caseless(whereB)) return true;
  // Followed to their ends, so that a hard link shows as the file it is.
  FileIdentity idA, idB;
  return pathKind(whereA, &idA) != PathKind::None && pathKind(whereB, &idB) != PathKind::None &&
         idA.known() && idA == idB;
}
