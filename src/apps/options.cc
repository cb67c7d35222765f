/*
 * Turns the command line into an AppOptions and builds the usage and help texts. appMain calls
 * parseOptions first and, if that succeeds, choosePorts, which fills in the ports the user did not
 * name. The two steps share the com1Given and com2Given flags: parsing sets them, and port choice
 * leaves a flagged port alone. A parse error comes back as text, which appMain prints above the
 * usage before it exits with status 2.
 */
#include "apps/options.h"

#include "platform/fail.h"
#include "platform/machine_ports.h"
#include "platform/option_help.h"

namespace {

/// Takes a device given without an option: it stands for --com1.
bool takeDevice(const std::string& device, AppOptions* options, std::string* error) {
  if (options->com1Given)
    return fail(error, "a DEVICE argument and --com1 both name com1 (" + options->devices.com1 +
                           ", " + device + ")");
  if (device.empty()) return fail(error, "DEVICE is empty");
  options->devices.com1 = device;
  options->com1Given = true;
  return true;
}

}  // namespace

// Reads all arguments even after --help or --version, so a later mistake still fails, and of
// several actions the last one wins. On failure, options may already hold the values read before
// the mistake.
bool parseOptions(const std::vector<std::string>& args, AppOptions* options, std::string* error) {
  std::string positional;
  bool hasPositional = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // An empty argument counts as a DEVICE here, and takeDevice then refuses it. After "--", even
    // "-x" is a DEVICE.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (hasPositional)
        return fail(error, "more than one DEVICE (" + positional + ", " + arg + ")");
      positional = arg;
      hasPositional = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string value;
    bool hasValue = false;
    size_t eq = arg.find('=');
    // Only the first '=' splits, so "--trace=a=b" gives the option "--trace" and the value "a=b".
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    std::string* target = nullptr;
    bool* given = nullptr;
    if (arg == "--com1") {
      target = &options->devices.com1;
      given = &options->com1Given;
    }
    if (arg == "--com2") {
      target = &options->devices.com2;
      given = &options->com2Given;
    }
    if (arg == "--printer") target = &options->printer;
    if (arg == "--trace") target = &options->trace;
    if (target) {
      if (!hasValue) {
        if (i + 1 == args.size()) return fail(error, "option " + arg + " needs a value");
        // The next argument is taken as the value whatever it looks like, a leading '-' included;
        // the ++i keeps the loop from reading it again.
        value = args[++i];
      }
      // Catches both "--trace=" and an empty next argument. run() reads an empty trace or printer
      // as not given.
      if (value.empty()) return fail(error, "option " + arg + " needs a value");
      *target = value;
      if (given) *given = true;
      continue;
    }
    if (hasValue) return fail(error, "option " + arg + " takes no value");
    if (arg == "--help" || arg == "-h") {
      options->action = AppOptions::Help;
    } else if (arg == "--version" || arg == "-V") {
      options->action = AppOptions::Version;
    } else if (arg == "--verify") {
      options->verify = true;
    } else if (arg == "--list-ports") {
      options->action = AppOptions::ListPorts;
    } else if (arg == "--no-progress") {
      options->progress = false;
    } else {
      return fail(error, "unknown option " + arg);
    }
  }
  // The DEVICE waits until all options are read, so a clash with --com1 is found in either order.
  return !hasPositional || takeDevice(positional, options, error);
}

// With choices A, B and --com1 A, com2 skips A and gets B. With neither port given, the shared
// `next` hands out A, then B.
void choosePorts(const std::vector<std::string>& choices, AppOptions* options) {
  size_t next = 0;
  // `other` is the device the command line gave the other port, if any.
  auto fill = [&](std::string* device, const std::string* other) {
    while (next < choices.size() && other && sameDevice(choices[next], *other)) ++next;
    // When the choices run out, the device keeps the value it had.
    if (next < choices.size()) *device = choices[next++];
  };
  PortDevices& d = options->devices;
  if (!options->com1Given) fill(&d.com1, options->com2Given ? &d.com2 : nullptr);
  if (!options->com2Given) fill(&d.com2, options->com1Given ? &d.com1 : nullptr);
}

// The 7 is the length of "usage: "; for linkcsv the indent is 7 + 7 + 1 = 15 blanks, which lines
// up with "[--com1".
std::string usageText(const std::string& program) {
  // Within 80 columns: the first form goes on below the program's name.
  const std::string below(7 + program.size() + 1, ' ');
  return "usage: " + program + " [--com1 DEVICE] [--com2 DEVICE] [--printer DESTINATION]\n" +
         below + "[--trace FILE] [--no-progress]\n" + "       " + program +
         " [OPTIONS] [--] DEVICE\n" + "       " + program + " --list-ports | --help | --version\n";
}

// The machine-dependent help pieces are joined in between fixed lines, so each has to end with its
// own line break.
std::string helpText(const std::string& program) {
  return usageText(program) +
         "\n"
         "Moves coordinates, text files and figure files between this PC and an HP-71\n"
         "running ZEB, over a serial cable at 2400 bit/s.\n"
         "\n"
         "  DEVICE               the same as --com1 DEVICE\n" +
         machinePortAndPrinterHelp() +
         "  --trace FILE         append every byte that crosses the cable, both ways,\n"
         "                       with times, the operator's answers, what the screen\n"
         "                       told and how the program ended, to FILE\n"
         "  --no-progress        no progress line at the bottom of the screen and no\n"
         "                       window title during long transfers\n" +
         "  --verify             after every transfer, read what was sent back from\n"
         "                       the HP-71, or what was received a second time, and\n"
         "                       tell whether it matches (about doubles the time)\n" +
         machineListPortsHelp() +
         "  -h, --help           show this text\n"
         "  -V, --version        show the version\n"
         "  --                   end of the options: what follows is the DEVICE\n";
}
