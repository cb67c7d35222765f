#ifndef PLATFORM_OPTION_HELP_H_
#define PLATFORM_OPTION_HELP_H_

#include <string>

/// The lines of --help, line ends included, on the options whose meaning is
/// the system's: --com1, --com2 and --printer (what a port is called, where
/// documents go without --printer).
std::string machinePortAndPrinterHelp();

/// The line of --help on --list-ports.
std::string machineListPortsHelp();

#endif  // PLATFORM_OPTION_HELP_H_
