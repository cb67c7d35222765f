#ifndef PLATFORM_WIN32_TEXT_H_
#define PLATFORM_WIN32_TEXT_H_

#include <string>

/// Text between the program's 8-bit strings and the wide strings of the Win32
/// API. The program's strings are in the ANSI code page, as the C runtime
/// hands over the command line.
std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);

/// The system's text for a GetLastError() code, in English where the system
/// has it, without its line end and final full stop ("Access is denied").
std::string win32ErrorText(unsigned long error);

#endif  // PLATFORM_WIN32_TEXT_H_
