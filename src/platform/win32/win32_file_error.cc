#include "platform/win32/win32_file_error.h"

std::string win32FileErrorText(unsigned long error, const std::string& systemText) {
  // The values of <winerror.h>.
  switch (error) {
    case 2:    // ERROR_FILE_NOT_FOUND
    case 3:    // ERROR_PATH_NOT_FOUND
    case 15:   // ERROR_INVALID_DRIVE
    case 53:   // ERROR_BAD_NETPATH
    case 161:  // ERROR_BAD_PATHNAME
      return "No such file or directory";
    case 5:     // ERROR_ACCESS_DENIED
    case 19:    // ERROR_WRITE_PROTECT
    case 1314:  // ERROR_PRIVILEGE_NOT_HELD
      return "Permission denied";
    case 32:  // ERROR_SHARING_VIOLATION
    case 33:  // ERROR_LOCK_VIOLATION
      return "Device or resource busy";
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
      return "No space left on device";
    case 80:   // ERROR_FILE_EXISTS
    case 183:  // ERROR_ALREADY_EXISTS
      return "File exists";
    case 123:  // ERROR_INVALID_NAME
      return "Invalid argument";
    case 206:  // ERROR_FILENAME_EXCED_RANGE
      return "File name too long";
    case 267:  // ERROR_DIRECTORY
      return "Not a directory";
    case 21:    // ERROR_NOT_READY
    case 23:    // ERROR_CRC
    case 31:    // ERROR_GEN_FAILURE
    case 1117:  // ERROR_IO_DEVICE
      return "Input/output error";
    default:
      return systemText.empty() ? "error " + std::to_string(error) : systemText;
  }
}
