#include "apps/app_main.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <vector>

#include "apps/options.h"
#include "link/link_port.h"
#include "link/program_context.h"
#include "link/program_exit.h"
#include "platform/port_list.h"
#include "platform/posix_console.h"
#include "platform/posix_printer.h"
#include "platform/posix_serial_port.h"
#include "platform/stop_signals.h"
#include "platform/system_clock.h"
#include "startup/start_up.h"

namespace {

void writeOut(FILE* f, const std::string& text) {
  fwrite(text.data(), 1, text.size(), f);
  fflush(f);
}

int run(const AppKind& kind, const AppOptions& options) {
  std::string signalError = installStopSignals();
  if (!signalError.empty()) {
    writeOut(stderr, kind.name + ": " + signalError + "\n");
    return 1;
  }
  PosixSerialPort port(kind.name);
  PosixPrinter printer(options.printer);
  SystemClock clock;
  PosixConsole console;
  // ESC and the stop signals end a wait for a print command that hangs.
  printer.setOperatorWantsOut(
      [&console] { return console.takeKey() == Key(1, kEsc) || console.stopStatus() > 0; });
  LinkPort link(port, console, options.devices);
  ProgramContext ctx(console, link, printer, clock);
  try {
    startUp(ctx);
    runMenu(ctx, kind.transfers);
  } catch (const ProgramExit& e) {
    console.restore();
    return e.status;
  } catch (const std::exception& e) {
    // Nothing the program expects ends here; still tell the HP-71 and leave
    // the terminal as it was.
    if (link.isOpen()) link.sendLine("7");
    link.close();
    console.restore();
    writeOut(stderr, kind.name + ": " + e.what() + "\n");
    return 1;
  }
}

}  // namespace

int appMain(int argc, char** argv, const AppKind& kind) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  std::string error;
  if (!parseOptions(args, &options, &error)) {
    writeOut(stderr, kind.name + ": " + error + "\n" + usageText(kind.name));
    return 2;
  }
  switch (options.action) {
    case AppOptions::Help:
      writeOut(stdout, helpText(kind.name));
      return 0;
    case AppOptions::Version:
      writeOut(stdout, kind.name + " " LINK_VERSION "\n");
      return 0;
    case AppOptions::ListPorts:
      writeOut(stdout, portListText(findSerialDevices("/"), kind.name));
      return 0;
    case AppOptions::Run:
      break;
  }
  return run(kind, options);
}
