#include "apps/app_main.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "apps/options.h"
#include "base/local_time_text.h"
#include "link/link_port.h"
#include "pcfiles/pc_path.h"
#include "platform/machine.h"
#include "platform/machine_ports.h"
#include "platform/paths.h"
#include "platform/program_output.h"
#include "platform/system_clock.h"
#include "platform/terminal_output.h"
#include "platform/tracing_serial_port.h"
#include "platform/wire_trace.h"
#include "program/program_context.h"
#include "program/program_exit.h"
#include "startup/menu.h"
#include "startup/start_up.h"
#include "textxfer/receive_text_file.h"
#include "textxfer/send_text_file.h"

namespace {

/// What tells the two programs apart: their name and their coordinate files.
struct AppKind {
  std::string name;
  /// The six transfers of the menu, the coordinate and figure ones bound to
  /// this program's kind of file.
  Transfers transfers;
};

void writeOut(FILE* f, const std::string& text) {
  fwrite(text.data(), 1, text.size(), f);
  fflush(f);
}

/// How long the end of the program waits in all for a terminal that takes
/// nothing (its output stopped, a window that hangs): the screen's last
/// lines and the last words on standard error share it.
const double kEndWaitSeconds = 1.0;

/// The end of the program's waits for the terminal, from the moment the
/// screen is given back.
class LastWords {
 public:
  explicit LastWords(Clock& clock) : clock_(clock) {}
  /// The end begins: the wait for the terminal starts now, once.
  void begin() {
    if (deadline_ < 0) deadline_ = clock_.monotonicSeconds() + kEndWaitSeconds;
  }
  /// Standard error once the terminal has been in use: it may take nothing,
  /// and is waited for only while the end's time lasts.
  void tell(const std::string& text) {
    begin();
    double left = std::max(0.0, deadline_ - clock_.monotonicSeconds());
    TerminalOutput::tell(2, text, static_cast<int>(left * 1e3));  // standard error
  }

 private:
  Clock& clock_;
  double deadline_ = -1;
};

/// The line that names the PC file a transfer cut short by a failure has
/// created, or "".
std::string createdFileLine(const AppKind& kind, const ProgramContext& ctx) {
  if (!ctx.removedFile.empty())
    return kind.name + ": " + ctx.removedFile +
           " is not kept: the transfer ended before its first point.\n";
  if (ctx.createdFile.empty()) return "";
  return kind.name + ": " + ctx.createdFile + " holds what was received until then.\n";
}

/// How long the end of the program waits for a trace file that takes its
/// last lines slowly (a pipe whose reader is behind).
const double kTraceEndSeconds = 0.5;

/// The program from the port on, with its trace open or not.
int runTraced(const AppKind& kind, const AppOptions& options, Clock& clock, WireTrace& trace,
              LastWords& lastWords) {
  std::string error;
  if (!installStopHandling(&error)) {
    writeOut(stderr, kind.name + ": " + error + "\n");
    return 1;
  }
  std::unique_ptr<SerialPort> machinePort = makeMachineSerialPort(kind.name);
  TracingSerialPort tracedPort(*machinePort, trace);
  SerialPort& port = trace.isOpen() ? tracedPort : *machinePort;
  std::unique_ptr<MachinePrinter> printerOwned = makeMachinePrinter(options.printer);
  MachinePrinter& printer = *printerOwned;
  std::unique_ptr<MachineConsole> consoleOwned = makeMachineConsole();
  MachineConsole& console = *consoleOwned;
  if (!console.error().empty()) {
    // Without raw mode no key would arrive at once; the terminal is as it was.
    writeOut(stderr, kind.name + ": " + console.error() + "\n");
    return 1;
  }
  // ESC and the stop signals end a wait for a print command that hangs.
  printer.setOperatorWantsOut(
      [&console] { return console.takeKey() == Key(1, kEsc) || console.stopStatus() > 0; });
  printer.setShowWait([&console](const std::string& line) {
    console.printLine(line);
    console.flush();
  });
  LinkPort link(port, console, clock, options.devices);
  if (trace.isOpen()) link.trace = &trace;
  ProgramContext ctx(console, link, printer, clock);
  ctx.traceFile = trace.identity();
  ctx.showProgress = options.progress;
  ctx.verify = options.verify;
  try {
    startUp(ctx);
    runMenu(ctx, kind.transfers);
  } catch (const ProgramExit& e) {
    lastWords.begin();
    console.restore();
    // Left below the cleared screen, where the operator still sees it; ESC
    // and a stop signal give no reason, but the PC file is still told.
    std::string told =
        (e.reason.empty() ? "" : kind.name + ": " + e.reason + "\n") + createdFileLine(kind, ctx);
    if (!told.empty()) lastWords.tell(told);
    return e.status;
  } catch (const std::exception& e) {
    // Nothing the program expects ends here; still tell the HP-71 and leave
    // the terminal as it was.
    trace.note(std::string("failure: ") + e.what());
    endLink(link);
    lastWords.begin();
    console.restore();
    lastWords.tell(kind.name + ": " + e.what() + "\n" + createdFileLine(kind, ctx));
    return 1;
  }
}

int run(const AppKind& kind, const AppOptions& options) {
  // The trace opens before anything else, the terminal included.
  SystemClock clock;
  WireTrace trace(clock);
  std::string traceError;
  if (!options.trace.empty() && isProgramTerminal(options.trace)) {
    // Its lines would land between the screen's lines, and be lost to support.
    writeOut(stderr, kind.name + ": the trace cannot go to " + options.trace +
                         ": it is this program's terminal. Name a file (--trace FILE).\n");
    return 2;
  }
  bool printsToFile = !options.printer.empty() && options.printer[0] != '|';
  if (!options.trace.empty() && printsToFile && sameFile(options.trace, options.printer)) {
    writeOut(stderr, kind.name + ": --printer " + options.printer + " is the trace file (--trace " +
                         options.trace + "). Give each a file of its own.\n");
    return 2;
  }
  if (!options.trace.empty() && !trace.open(options.trace, &traceError)) {
    writeOut(stderr, kind.name + ": " + traceError + "\n");
    return 1;
  }
  // The local time with its offset, so that support can line the trace up
  // with other clocks.
  trace.note("started " + localTimeText(clock.now()));
  auto shown = [](const std::string& device) { return device.empty() ? "none" : device; };
  trace.note(kind.name + " " LINK_VERSION ", com1 = " + shown(options.devices.com1) +
             ", com2 = " + shown(options.devices.com2));
  LastWords lastWords(clock);
  int status = runTraced(kind, options, clock, trace, lastWords);
  // A trace that lacks something says so where the operator sees it last.
  if (trace.isOpen()) {
    trace.finish(kTraceEndSeconds);
    std::string lacks = !trace.error().empty() ? trace.error() : trace.unwritten();
    if (!lacks.empty()) lastWords.tell(kind.name + ": the trace is incomplete: " + lacks + "\n");
  }
  return status;
}

}  // namespace

int appMain(int argc, char** argv, const std::string& name, CoordinateJobRunner runJob) {
  // What one coordinate or figure job leaves for the next, for the whole run.
  CoordFileMemory memory;
  auto job = [&memory, runJob](Direction direction, bool figureMode) {
    return [&memory, runJob, direction, figureMode](ProgramContext& ctx) {
      runJob(ctx, memory, direction, figureMode);
    };
  };
  AppKind kind;
  kind.name = name;
  kind.transfers.sendCoordinates = job(Direction::Send, false);
  kind.transfers.receiveCoordinates = job(Direction::Receive, false);
  kind.transfers.sendFigures = job(Direction::Send, true);
  kind.transfers.receiveFigures = job(Direction::Receive, true);
  kind.transfers.sendTextFile = sendTextFile;
  kind.transfers.receiveTextFile = receiveTextFile;
  useBinaryStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  std::string error;
  if (!parseOptions(args, &options, &error)) {
    writeOut(stderr, kind.name + ": " + error + "\n" + usageText(kind.name));
    return 2;
  }
  choosePorts(machinePortChoices(), &options);
  switch (options.action) {
    case AppOptions::Help:
      return printOutput(1, 2, kind.name, helpText(kind.name));
    case AppOptions::Version:
      return printOutput(1, 2, kind.name, versionText(kind.name, LINK_VERSION));
    case AppOptions::ListPorts:
      return printOutput(1, 2, kind.name,
                         machinePortList(kind.name, options.devices.com1, options.devices.com2));
    case AppOptions::Run:
      break;
  }
  return run(kind, options);
}
