// The PC's file names on Windows; the system itself reads drive letters and
// backslashes.

#include <windows.h>

#include "platform/fail.h"
#include "platform/paths.h"
#include "platform/win32_file_error.h"
#include "platform/win32_text.h"

// True for a folder as well as a file; any failure to read the attributes counts as absent.
bool pathExists(const std::string& path) {
  return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool removeFile(const std::string& path, std::string* err) {
  if (DeleteFileW(widen(path).c_str())) return true;
  DWORD error = GetLastError();
  // A file that is already gone counts as removed.
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
  return fail(err, win32FileErrorText(error, win32ErrorText(error)));
}

bool listFolder(const std::string& dir, std::vector<std::string>* names) {
  // An empty `dir` lists the current folder.
  std::string pattern = dir.empty() ? "*" : dir + "\\*";
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(widen(pattern).c_str(), &entry);
  // No match at all is an empty list and a success; other errors, such as a missing folder, give
  // false.
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  // FindFirstFileW has already filled `entry`, so it is used before the next one is fetched. Names
  // are added to what *names already holds.
  do {
    std::string name = narrow(entry.cFileName);
    if (name != "." && name != "..") names->push_back(name);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return true;
}
