#include "platform/option_help.h"

std::string machinePortAndPrinterHelp() {
  return "  --com1 DEVICE        the serial port offered as com1 (COM1 to COM256)\n"
         "  --com2 DEVICE        the serial port offered as com2\n"
         "                       (without them: USB serial adapters first, then the\n"
         "                       built-in ports; COM1 and COM2 when the PC lists none)\n"
         "  --printer DEST       where printed documents go: |COMMAND pipes each document\n"
         "                       to COMMAND as one job; any other DEST is a file or device\n"
         "                       that documents are appended to (default: the Windows\n"
         "                       default printer)\n";
}

std::string machineListPortsHelp() {
  return "  --list-ports         list the serial ports of this PC\n";
}
