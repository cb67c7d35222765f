#include "platform/win32/win32_printer.h"

#include <winspool.h>

#include <algorithm>
#include <cstdio>

#include "platform/fail.h"
#include "platform/system_clock.h"
#include "platform/win32/win32_text.h"

namespace {

const size_t kSpoolChunk = DocumentPrinter::kSpoolChunk;

/// A new temporary file that goes away when its last handle is closed;
/// INVALID_HANDLE_VALUE with GetLastError() set when none can be made.
HANDLE temporaryFile(bool inheritable) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  if (n == 0 || n > MAX_PATH || GetTempFileNameW(folder, L"lnk", 0, name) == 0)
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, inheritable ? TRUE : FALSE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

bool rewind(HANDLE h) {
  LARGE_INTEGER zero = {};
  return SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) != 0;
}

bool writeWhole(HANDLE h, const char* data, size_t size, std::string* err) {
  while (size > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, kSpoolChunk));
    DWORD written = 0;
    if (!WriteFile(h, data, chunk, &written, nullptr))
      return fail(err, win32ErrorText(GetLastError()));
    if (written == 0) return fail(err, "nothing could be written");
    data += written;
    size -= written;
  }
  return true;
}

/// Hands every byte of `from` (from its start) to `sink`.
bool copyAll(HANDLE from, const std::function<bool(const char*, DWORD, std::string*)>& sink,
             std::string* err) {
  if (!rewind(from)) return fail(err, win32ErrorText(GetLastError()));
  static char buffer[kSpoolChunk];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr))
      return fail(err, win32ErrorText(GetLastError()));
    if (got == 0) return true;
    if (!sink(buffer, got, err)) return false;
  }
}

/// The first line of what `h` holds, from its start.
std::string firstLine(HANDLE h) {
  char buffer[200];
  DWORD got = 0;
  if (!rewind(h) || !ReadFile(h, buffer, sizeof buffer, &got, nullptr) || got == 0) return "";
  std::string text(buffer, got);
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace

std::string defaultPrinterDestination() { return ""; }

Win32Printer::Win32Printer(std::string destination, double commandSeconds, std::string documentName)
    : DocumentPrinter(std::move(destination), commandSeconds),
      documentName_(std::move(documentName)) {}

Win32Printer::~Win32Printer() {
  endPrinting();
  for (HANDLE process : leftovers_) CloseHandle(process);
}

bool Win32Printer::openSpool(std::string* err) {
  spool_ = temporaryFile(false);
  return spool_ != INVALID_HANDLE_VALUE || fail(err, win32ErrorText(GetLastError()));
}

bool Win32Printer::appendToSpool(const std::string& bytes, std::string* err) {
  LARGE_INTEGER size = {};
  GetFileSizeEx(spool_, &size);
  if (writeWhole(spool_, bytes.data(), bytes.size(), err)) return true;
  SetFilePointerEx(spool_, size, nullptr, FILE_BEGIN);
  SetEndOfFile(spool_);
  return false;
}

bool Win32Printer::deliverSpool(std::string* err) {
  if (destination_.empty()) return printOnSpooler(err);
  if (destination_[0] == '|') return runCommand(destination_.substr(1), err);
  return appendTo(destination_, err);
}

void Win32Printer::tellAtTheEnd(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

bool Win32Printer::runCommand(const std::string& command, std::string* err) {
  if (command.find_first_not_of(" \t") == std::string::npos)
    return fail(err, "no print command given");
  if (!rewind(spool_)) return fail(err, win32ErrorText(GetLastError()));
  HANDLE process = GetCurrentProcess();
  HANDLE input = INVALID_HANDLE_VALUE;
  if (!DuplicateHandle(process, spool_, process, &input, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return fail(err, win32ErrorText(GetLastError()));
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
  HANDLE errors = temporaryFile(true);

  wchar_t shell[MAX_PATH + 1];
  DWORD n = GetEnvironmentVariableW(L"ComSpec", shell, MAX_PATH + 1);
  std::wstring interpreter = n > 0 && n <= MAX_PATH ? std::wstring(shell, n) : L"cmd.exe";
  // /s: everything between the outer quotes is the command, as typed.
  std::wstring line = L"\"" + interpreter + L"\" /d /s /c \"" + widen(command) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors != INVALID_HANDLE_VALUE ? errors : output;
  PROCESS_INFORMATION started = {};
  BOOL ok = CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
  DWORD startError = GetLastError();
  CloseHandle(input);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (!ok) {
    if (errors != INVALID_HANDLE_VALUE) CloseHandle(errors);
    return fail(err, "cannot run \"" + command + "\": " + win32ErrorText(startError));
  }
  CloseHandle(started.hThread);

  double end = monotonicSeconds() + commandSeconds_;
  DWORD state;
  while ((state = WaitForSingleObject(started.hProcess, 5)) == WAIT_TIMEOUT &&
         monotonicSeconds() < end && !(wantsOut_ && wantsOut_())) {
  }
  std::string said = errors != INVALID_HANDLE_VALUE ? firstLine(errors) : "";
  if (errors != INVALID_HANDLE_VALUE) CloseHandle(errors);
  if (state == WAIT_TIMEOUT) {
    leftovers_.push_back(started.hProcess);
    runsOn_ = true;
    return fail(err, "\"" + command + "\" has not finished");
  }
  DWORD status = 1;
  bool known = GetExitCodeProcess(started.hProcess, &status) != 0;
  CloseHandle(started.hProcess);
  if (!known) return fail(err, win32ErrorText(GetLastError()));
  if (status == 0) return true;
  return fail(err, said.empty()
                       ? "\"" + command + "\" ended with exit status " + std::to_string(status)
                       : said);
}

bool Win32Printer::printOnSpooler(std::string* err) {
  wchar_t name[512];
  DWORD size = 512;
  if (!GetDefaultPrinterW(name, &size))
    return fail(err, GetLastError() == ERROR_FILE_NOT_FOUND
                         ? "Windows has no default printer"
                         : "no default printer: " + win32ErrorText(GetLastError()));
  std::string printer = narrow(name);
  HANDLE h = nullptr;
  if (!OpenPrinterW(name, &h, nullptr))
    return fail(err, "printer " + printer + ": " + win32ErrorText(GetLastError()));
  std::wstring document = widen(documentName_);
  DOC_INFO_1W info = {document.data(), nullptr, const_cast<wchar_t*>(L"TEXT")};
  if (StartDocPrinterW(h, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
    DWORD error = GetLastError();
    ClosePrinter(h);
    return fail(err, "printer " + printer + ": " +
                         (error == ERROR_INVALID_DATATYPE ? std::string("it takes no plain text")
                                                          : win32ErrorText(error)));
  }
  bool done = StartPagePrinter(h) != 0;
  std::string reason;
  if (done)
    done = copyAll(
        spool_,
        [h](const char* data, DWORD count, std::string* e) {
          DWORD written = 0;
          if (!WritePrinter(h, const_cast<char*>(data), count, &written) || written != count)
            return fail(e, win32ErrorText(GetLastError()));
          return true;
        },
        &reason);
  else
    reason = win32ErrorText(GetLastError());
  if (done) done = EndPagePrinter(h) && EndDocPrinter(h);
  if (!done) {
    if (reason.empty()) reason = win32ErrorText(GetLastError());
    AbortPrinter(h);
  }
  ClosePrinter(h);
  return done || fail(err, "printer " + printer + ": " + reason);
}

bool Win32Printer::appendTo(const std::string& path, std::string* err) {
  HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(err, path + ": " + win32ErrorText(GetLastError()));
  LARGE_INTEGER zero = {};
  SetFilePointerEx(h, zero, nullptr, FILE_END);  // a device has no end: it is written as it is
  std::string reason;
  bool copied = copyAll(
      spool_,
      [h](const char* data, DWORD count, std::string* e) { return writeWhole(h, data, count, e); },
      &reason);
  if (!CloseHandle(h) && copied) return fail(err, path + ": " + win32ErrorText(GetLastError()));
  return copied || fail(err, path + ": " + reason);
}

int Win32Printer::keepAs(const char* name, const std::string& pending, std::string* err) {
  HANDLE h = CreateFileW(widen(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE &&
      (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS))
    return 0;
  if (h == INVALID_HANDLE_VALUE) {
    fail(err, win32ErrorText(GetLastError()));
    return -1;
  }
  auto sink = [h](const char* data, DWORD count, std::string* e) {
    return writeWhole(h, data, count, e);
  };
  bool copied = (spool_ == INVALID_HANDLE_VALUE || copyAll(spool_, sink, err)) &&
                writeWhole(h, pending.data(), pending.size(), err);
  CloseHandle(h);
  return copied ? 1 : -1;
}

void Win32Printer::closeSpool() {
  if (spool_ != INVALID_HANDLE_VALUE) CloseHandle(spool_);
  spool_ = INVALID_HANDLE_VALUE;
}

void Win32Printer::reapLeftovers() {
  std::vector<HANDLE> running;
  for (HANDLE process : leftovers_) {
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
      running.push_back(process);
    else
      CloseHandle(process);
  }
  leftovers_.swap(running);
}
