/*
 * Looks files up by name in two separate maps, one for each kind, and keeps a coordinate file's
 * count in step with the points put into it.
 */
#include "sim/hp71_store.h"

// Storing points 1 and 12 gives a count of 12; replacing a point or adding a lower number leaves
// it alone.
void Hp71CoordFile::putPoint(const Hp71Point& point) {
  points[point.number] = point;
  if (point.number > count) count = point.number;
}

bool Hp71Store::exists(const std::string& name) const {
  return coordFiles.count(name) > 0 || textFiles.count(name) > 0;
}

const Hp71CoordFile* Hp71Store::coordFile(const std::string& name) const {
  auto it = coordFiles.find(name);
  return it == coordFiles.end() ? nullptr : &it->second;
}

const Hp71TextFile* Hp71Store::textFile(const std::string& name) const {
  auto it = textFiles.find(name);
  return it == textFiles.end() ? nullptr : &it->second;
}

// Erasing a name that a map lacks does nothing, so neither map needs checking first.
void Hp71Store::remove(const std::string& name) {
  coordFiles.erase(name);
  textFiles.erase(name);
}

bool validHp71FileName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  if (name[0] < 'A' || name[0] > 'Z') return false;
  for (char c : name) {
    bool letter = c >= 'A' && c <= 'Z';
    bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return false;
  }
  return true;
}
