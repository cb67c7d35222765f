// The PC's file names on POSIX systems.

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/fail.h"
#include "platform/paths.h"

// Answers from the file system at each call; lstat does not follow a symbolic link, so a dangling
// one still exists here.
bool pathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool removeFile(const std::string& path, std::string* err) {
  // A name already gone counts as removed, leaving err untouched.
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return fail(err, std::strerror(errno));
}

bool listFolder(const std::string& dir, std::vector<std::string>* names) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // Appends in readdir's order, unsorted, after whatever the caller's vector already holds.
    if (name != "." && name != "..") names->push_back(name);
  }
  closedir(d);
  return true;
}
