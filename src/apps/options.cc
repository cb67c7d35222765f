#include "apps/options.h"

bool parseOptions(const std::vector<std::string>& args, AppOptions* options, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    std::string* target = nullptr;
    if (arg == "--com1") target = &options->devices.com1;
    if (arg == "--com2") target = &options->devices.com2;
    if (arg == "--printer") target = &options->printer;
    if (target) {
      if (!hasValue) {
        if (i + 1 == args.size()) {
          *error = "option " + arg + " needs a value";
          return false;
        }
        value = args[++i];
      }
      if (value.empty()) {
        *error = "option " + arg + " needs a value";
        return false;
      }
      *target = value;
      continue;
    }
    if (hasValue) {
      *error = "option " + arg + " takes no value";
      return false;
    }
    if (arg == "--help" || arg == "-h") {
      options->action = AppOptions::Help;
    } else if (arg == "--version") {
      options->action = AppOptions::Version;
    } else if (arg == "--list-ports") {
      options->action = AppOptions::ListPorts;
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

std::string usageText(const std::string& program) {
  return "usage: " + program + " [--com1 DEVICE] [--com2 DEVICE] [--printer DESTINATION]\n" +
         "       " + program + " --list-ports | --help | --version\n";
}

std::string helpText(const std::string& program) {
  return usageText(program) +
         "\n"
         "Moves coordinates, text files and figure files between this PC and an HP-71\n"
         "running ZEB, over a serial cable at 2400 bit/s.\n"
         "\n"
         "  --com1 DEVICE        the serial device offered as com1 (default /dev/ttyS0)\n"
         "  --com2 DEVICE        the serial device offered as com2 (default /dev/ttyS1)\n"
         "  --printer DEST       where printed documents go: |COMMAND pipes each document\n"
         "                       to COMMAND as one job (default |lp); any other DEST is a\n"
         "                       file or device that documents are appended to\n"
         "  --list-ports         list the serial devices of this machine\n"
         "  --help               show this text\n"
         "  --version            show the version\n";
}
