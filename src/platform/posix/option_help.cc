/*
 * Returns the help text for the options that choose serial devices and a printer, or list the
 * devices, as fixed strings. Each line ends in a newline, and option names are padded so that
 * descriptions and their continuation lines start after 23 columns; a new option should keep to
 * that.
 */
#include "platform/option_help.h"

std::string machinePortAndPrinterHelp() {
  return "  --com1 DEVICE        the serial device offered as com1\n"
         "  --com2 DEVICE        the serial device offered as com2\n"
         "                       (without them: the serial devices of this machine, USB\n"
         "                       adapters first by their /dev/serial/by-id names, then\n"
         "                       the built-in ports; never the system console; a port\n"
         "                       without a device found is offered as none)\n"
         "  --printer DEST       where printed documents go: |COMMAND pipes each document\n"
         "                       to COMMAND as one job titled with its name (default\n"
         "                       |lp); any other DEST is a file or device that\n"
         "                       documents are appended to\n";
}

std::string machineListPortsHelp() {
  return "  --list-ports         list the serial devices of this machine\n";
}
