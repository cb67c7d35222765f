#ifndef PCFILES_PC_PATH_H_
#define PCFILES_PC_PATH_H_

#include <string>

/// Where a typed PC file name leads on this system.
///
/// On Windows the system reads the name itself (systemReadsPcNames()): it is
/// used as typed, drive letters and backslashes included, and only a NUL
/// character is refused. What follows is the Linux build's reading.
///
/// The name is the operator's upper-cased text. A backslash separates
/// directories as "/" does; a leading one starts from the root, otherwise
/// from the working directory. Each part is matched without regard to case
/// against the entries that exist, so JOB12.TXT finds job12.txt; from the
/// first part that matches nothing on, the parts keep their upper-cased
/// spelling, which is what a new file is called. Only directory listings and
/// the file itself are looked at: no shell, no wildcards.
struct PcPath {
  enum Kind {
    Present,  ///< something of that name exists (a file, a directory, a link)
    Absent,   ///< nothing there yet; `path` is where a new file would go
  };
  Kind kind = Absent;
  std::string path;
};

/// Resolves `name` into *where. False, with the reason to show in *err, for a
/// name that can lead nowhere: a drive prefix ("D:" and so on; this system
/// has no drives), a NUL character, or a part that matches several entries
/// differing only in case (neither is preferred, so that the wrong file is
/// never read or replaced).
bool resolvePcPath(const std::string& name, PcPath* where, std::string* err);

/// Whether the paths `a` and `b` stand for one file, or would once it is
/// made: the same file now (a hard link, a symbolic link followed), or the
/// same place once every link is followed, without regard to case (a file
/// made under one spelling would be found under the other).
bool sameFile(const std::string& a, const std::string& b);

#endif  // PCFILES_PC_PATH_H_
