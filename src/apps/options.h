#ifndef APPS_OPTIONS_H_
#define APPS_OPTIONS_H_

#include <string>
#include <vector>

#include "link/link_port.h"
#include "platform/printer.h"

/// What the command line asks for.
struct AppOptions {
  enum Action { Run, Help, Version, ListPorts };
  Action action = Run;
  PortDevices devices;
  /// Whether the command line named the device of com1 (--com1 or DEVICE)
  /// and of com2; the others are chosen from what the machine has.
  bool com1Given = false;
  bool com2Given = false;
  /// "|COMMAND": each printed document is piped to the command; otherwise a
  /// file or device that printed documents are appended to; "" (only by
  /// default, on Windows) the system's default printer.
  std::string printer = defaultPrinterDestination();
  /// The file that the wire trace is appended to; "" = no trace.
  std::string trace;
  /// Transfers show their progress line and window title.
  bool progress = true;
  /// --verify: every transfer is checked against the HP-71.
  bool verify = false;
};

/// Parses the arguments after the program name. Returns false on a wrong
/// option, with the reason in *error.
bool parseOptions(const std::vector<std::string>& args, AppOptions* options, std::string* error);

/// Fills the devices the command line left open from `choices` (the
/// machine's ports, preferred first), skipping a device the other port
/// already has. A port for which no choice is left keeps its default.
void choosePorts(const std::vector<std::string>& choices, AppOptions* options);

/// The usage lines of `program`.
std::string usageText(const std::string& program);

/// The --help text of `program`.
std::string helpText(const std::string& program);

#endif  // APPS_OPTIONS_H_
