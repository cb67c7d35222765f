// The PC's file names on POSIX systems.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/fail.h"
#include "platform/paths.h"

bool pathExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

// Describes the name itself: a link is reported as Link, and the identity is then the link's own,
// where fileIdentity() gives that of the target. On None, `identity` is left as it was.
PathKind pathKind(const std::string& path, FileIdentity* identity) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return PathKind::None;
  if (identity != nullptr) {
    identity->device = static_cast<uint64_t>(st.st_dev);
    identity->inode = static_cast<uint64_t>(st.st_ino);
  }
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISLNK(st.st_mode)) return PathKind::Link;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return PathKind::Device;
  if (S_ISFIFO(st.st_mode)) return PathKind::Pipe;
  if (S_ISSOCK(st.st_mode)) return PathKind::Socket;
  return PathKind::Other;
}

bool isProgramTerminal(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a terminal device is judged by the device it leads to.
  if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own;
    // st_rdev names the device itself; st_dev would only name the file system that holds the node,
    // which unrelated terminals share.
    if (isatty(fd) && fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) && own.st_rdev == st.st_rdev)
      return true;
  }
  // /dev/tty (or a link to it) stands for the controlling terminal, whichever
  // it is: the same device as the one the name gives.
  int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // tcgetpgrp fails on a terminal that is not this process's controlling one, which tells the two
  // apart. O_NOCTTY above keeps the open itself from making it so.
  bool controlling = isatty(fd) && tcgetpgrp(fd) != -1;
  close(fd);
  return controlling;
}

std::string resolvedPath(const std::string& path) {
  std::error_code ec;
  // Made absolute first: a relative name of which nothing exists yet would
  // stay relative.
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return "";
  // Links are resolved in the part of the path that exists and the rest is added in normal form,
  // so a file still to be created gets a path too. An empty string means failure.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? "" : resolved.string();
}

bool fileIdentity(const std::string& path, FileIdentity* identity) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  identity->device = static_cast<uint64_t>(st.st_dev);
  identity->inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to, std::string* err) {
  struct stat st;
  // stat follows links, so a link to a folder is refused as well; rename alone would replace that
  // link with the file.
  if (stat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(err, std::strerror(EISDIR));
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  return fail(err, std::strerror(errno));
}

bool removeFile(const std::string& path, std::string* err) {
  // A file that is already gone counts as removed. For a link, the link goes and its target stays.
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return fail(err, std::strerror(errno));
}

bool listFolder(const std::string& dir, std::vector<std::string>* names) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // Names are added to what the vector already holds, without the folder's path and in the order
    // the system gives them, which is not sorted.
    if (name != "." && name != "..") names->push_back(name);
  }
  closedir(d);
  return true;
}

bool systemReadsPcNames() { return false; }
