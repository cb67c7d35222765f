#ifndef PLATFORM_WIN32_FILE_ERROR_H_
#define PLATFORM_WIN32_FILE_ERROR_H_

#include <string>

/// The reason a file call failed, from its GetLastError() code, in the words
/// the Linux build shows for the same failure ("No such file or directory",
/// "No space left on device"), so that both builds tell the operator alike;
/// codes without a Linux counterpart give `systemText`, the system's own
/// text.
std::string win32FileErrorText(unsigned long error, const std::string& systemText);

#endif  // PLATFORM_WIN32_FILE_ERROR_H_
