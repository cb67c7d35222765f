/*
 * Converts strings between the ANSI code page and UTF-16, and turns Win32 error codes into
 * readable text. Both conversions call the API twice, once without a buffer to learn the length
 * and once to fill a string of that length. win32ErrorText() fetches wide text from the system and
 * passes it through narrow().
 */
#include "platform/win32/win32_text.h"

#include <windows.h>

std::wstring widen(const std::string& text) {
  // The API treats a source length of 0 as an error, so empty text is answered here.
  if (text.empty()) return std::wstring();
  // The length is passed explicitly, so n counts no terminating NUL.
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

std::string win32ErrorText(unsigned long error) {
  wchar_t* buffer = nullptr;
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // Without an English text, language 0 lets the system search its own order of languages.
  if (n == 0)
    n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = n > 0 ? narrow(std::wstring(buffer, n)) : "";
  // The system allocated this buffer, and LocalFree() is the matching release.
  if (buffer != nullptr) LocalFree(buffer);
  // Without its line end and final full stop, to read as the C library's
  // texts do in the program's messages.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  if (text.empty()) text = "error " + std::to_string(error);
  return text;
}
