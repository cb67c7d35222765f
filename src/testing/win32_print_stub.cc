// A print command for the Windows printer's tests:
//   win32_print_stub FILE          appends its standard input to FILE
//   win32_print_stub --sleep MS    waits MS milliseconds, reads nothing
//   win32_print_stub --fail TEXT   says TEXT on standard error, exit status 4
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--sleep") {
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--fail") {
    std::string text = std::string(argv[2]) + "\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
    return 4;
  }
  if (argc != 2) return 2;
  HANDLE out = CreateFileA(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 3;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    DWORD written = 0;
    if (!WriteFile(out, buffer, got, &written, nullptr) || written != got) return 3;
  }
  CloseHandle(out);
  return 0;
}
