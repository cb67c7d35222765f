#ifndef APPS_OPTIONS_H_
#define APPS_OPTIONS_H_

#include <string>
#include <vector>

#include "link/link_port.h"

/// What the command line asks for.
struct AppOptions {
  enum Action { Run, Help, Version, ListPorts };
  Action action = Run;
  PortDevices devices;
  /// "|COMMAND": each printed document is piped to the command; otherwise a
  /// file or device that printed documents are appended to.
  std::string printer = "|lp";
};

/// Parses the arguments after the program name. Returns false on a wrong
/// option, with the reason in *error.
bool parseOptions(const std::vector<std::string>& args, AppOptions* options, std::string* error);

/// The usage lines of `program`.
std::string usageText(const std::string& program);

/// The --help text of `program`.
std::string helpText(const std::string& program);

#endif  // APPS_OPTIONS_H_
