// The Windows serial port as the Linux test of it sees it from the far end
// of a pseudo-terminal (tests/e2e/win32_serial_e2e_test.cc):
//   win32_serial_probe PORT          opens PORT, says "open", then sends back
//                                    every byte that arrives until the bytes
//                                    received end in "QUIT\r\n" or the port
//                                    vanishes (waiting on the port's event
//                                    between bytes); then closes it and says so
//   win32_serial_probe --open PORT   opens PORT and says "open", or the
//                                    reason it gives, and ends
// Each report is one block of lines ended by a line "." on standard output.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/machine_serial_port.h"

namespace {

void report(const std::string& text) {
  std::string block = text + "\n.\n";
  fwrite(block.data(), 1, block.size(), stdout);
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool openOnly = argc == 3 && std::string(argv[1]) == "--open";
  if (argc != 2 && !openOnly) return 2;
  MachineSerialPort port("linkfix");
  std::string error;
  if (!port.open(argv[argc - 1], &error)) {
    report("error: " + error);
    return 1;
  }
  report("open");
  if (openOnly) return 0;
  std::string received;
  for (;;) {
    size_t waiting = port.available();
    if (waiting > 0) {
      std::string bytes = port.take(waiting);
      received += bytes;
      // Echoed whole, as fast as the line takes it.
      for (std::string_view rest = bytes; !rest.empty() && !port.vanished(nullptr);) {
        size_t n = port.writeSome(rest);
        rest.remove_prefix(n);
        if (n == 0) Sleep(1);
      }
      if (received.size() >= 6 && received.compare(received.size() - 6, 6, "QUIT\r\n") == 0) break;
      continue;
    }
    std::string reason;
    if (port.vanished(&reason)) {
      report("vanished: " + reason);
      break;
    }
    // Waits on the port's event where it gives one: a byte must set it.
    intptr_t arrived = port.waitHandle();
    if (arrived != -1)
      WaitForSingleObject(reinterpret_cast<HANDLE>(arrived), INFINITE);
    else
      Sleep(1);
  }
  port.close();
  report("closed after " + std::to_string(received.size()) + " bytes");
  return 0;
}
