// The PC's file names on Windows: names in the ANSI code page (as the
// program's other text), given to the system's wide functions.

#include <windows.h>

#include <cwctype>

#include "platform/fail.h"
#include "platform/paths.h"
#include "platform/win32/win32_file_error.h"
#include "platform/win32/win32_text.h"

namespace {

/// Whether the last part of `path` is one of the system's device names
/// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with or without an
/// extension), or the path names a device as \\.\NAME.
bool isDeviceName(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
  size_t slash = path.find_last_of("\\/:");
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
  return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) &&
         name[3] >= '1' && name[3] <= '9';
}

}  // namespace

bool pathExists(const std::string& path) {
  return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES ||
         (isDeviceName(path) && pathKind(path, nullptr) == PathKind::Device);
}

PathKind pathKind(const std::string& path, FileIdentity* identity) {
  if (isDeviceName(path)) return PathKind::Device;  // never opened to find out
  std::wstring name = widen(path);
  // GetFileAttributes does not follow a link: one that leads nowhere exists.
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::None;
  HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  DWORD type = FILE_TYPE_UNKNOWN;
  if (h != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info;
    if (identity != nullptr && GetFileInformationByHandle(h, &info)) {
      // The volume and the file's index on it: what device and inode are on
      // Linux.
      identity->device = info.dwVolumeSerialNumber + 1ull;
      identity->inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    type = GetFileType(h);
    CloseHandle(h);
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  if (type == FILE_TYPE_CHAR) return PathKind::Device;
  if (type == FILE_TYPE_PIPE) return PathKind::Pipe;
  return PathKind::File;
}

bool fileIdentity(const std::string& path, FileIdentity* identity) {
  if (isDeviceName(path)) return false;
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT: a link leads to its file.
  HANDLE h = CreateFileW(widen(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!known) return false;
  identity->device = info.dwVolumeSerialNumber + 1ull;
  identity->inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool replaceFile(const std::string& from, const std::string& to, std::string* err) {
  if (MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DWORD error = GetLastError();
  return fail(err, win32FileErrorText(error, win32ErrorText(error)));
}

bool removeFile(const std::string& path, std::string* err) {
  std::wstring name = widen(path);
  if (DeleteFileW(name.c_str())) return true;
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
  // A read-only file goes as on Linux, where only the folder decides.
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    if (DeleteFileW(name.c_str())) return true;
    error = GetLastError();
    SetFileAttributesW(name.c_str(), attributes);
  }
  return fail(err, win32FileErrorText(error, win32ErrorText(error)));
}

bool isProgramTerminal(const std::string& path) {
  // The console's own names, or a name that opens onto a console buffer.
  HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  bool console = GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
  CloseHandle(h);
  return console;
}

std::string resolvedPath(const std::string& path) {
  // Windows compares names without regard to case.
  std::wstring wide = widen(path);
  HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  std::wstring full;
  if (h != INVALID_HANDLE_VALUE) {
    wchar_t buffer[MAX_PATH * 2];
    DWORD n = GetFinalPathNameByHandleW(h, buffer, MAX_PATH * 2, FILE_NAME_NORMALIZED);
    CloseHandle(h);
    if (n > 0 && n < MAX_PATH * 2) full.assign(buffer, n);
  }
  if (full.empty()) {
    wchar_t buffer[MAX_PATH * 2];
    DWORD n = GetFullPathNameW(wide.c_str(), MAX_PATH * 2, buffer, nullptr);
    if (n == 0 || n >= MAX_PATH * 2) return "";
    full.assign(buffer, n);
  }
  if (full.rfind(L"\\\\?\\", 0) == 0) full.erase(0, 4);
  for (wchar_t& c : full) c = static_cast<wchar_t>(towupper(c));
  return narrow(full);
}

bool listFolder(const std::string& dir, std::vector<std::string>* names) {
  std::wstring pattern = widen(dir.empty() ? std::string(".") : dir);
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    std::string name = narrow(found.cFileName);
    if (name != "." && name != "..") names->push_back(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return true;
}

bool systemReadsPcNames() { return true; }
