#ifndef PLATFORM_PATHS_H_
#define PLATFORM_PATHS_H_

#include <string>
#include <vector>

#include "platform/file_identity.h"

// The PC's file names, apart from any open file. The implementation is the
// system's (posix_paths.cc here).

/// Whether anything at all stands at `path`: a file, a folder, a device or
/// a link, also one that leads nowhere.
bool pathExists(const std::string& path);

/// What stands at a path, a symbolic link not followed.
enum class PathKind { None, File, Link, Folder, Device, Pipe, Socket, Other };

/// What stands at `path`; when anything does, *identity (when given) says
/// which file it is. None also when it cannot be looked at.
PathKind pathKind(const std::string& path, FileIdentity* identity);

/// Whether `path` leads to the terminal this program runs on (the one of its
/// standard input, output or error, or its controlling terminal): what is
/// written there lands on the operator's screen. False when it cannot be
/// looked at.
bool isProgramTerminal(const std::string& path);

/// Where `path` leads, for telling whether two names will be one file before
/// either exists: the absolute path with every symbolic link followed as far
/// as the path exists ("" when it cannot be worked out).
std::string resolvedPath(const std::string& path);

/// Which file `path` leads to, a symbolic link followed to its end. False
/// when nothing can be reached through it.
bool fileIdentity(const std::string& path, FileIdentity* identity);

/// Gives the file at `from` the name `to`, in one step, replacing a file
/// that `to` names (never a folder); both lie on the same disk. False with
/// the system's reason in *err.
bool replaceFile(const std::string& from, const std::string& to, std::string* err);

/// Deletes the file that `path` names, never a folder; a file that is gone
/// already counts as deleted. False with the system's reason in *err.
bool removeFile(const std::string& path, std::string* err);

/// The names in folder `dir`, "." and ".." left out, in the system's order.
/// False when the folder cannot be listed.
bool listFolder(const std::string& dir, std::vector<std::string>* names);

/// Whether the system itself reads a typed file name as the operator means
/// it: matching names without regard to case, with drive letters and the
/// backslash as the folder separator (Windows). Where it does not (Linux),
/// the program resolves the name itself.
bool systemReadsPcNames();

#endif  // PLATFORM_PATHS_H_
