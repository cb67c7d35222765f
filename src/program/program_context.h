#ifndef PROGRAM_PROGRAM_CONTEXT_H_
#define PROGRAM_PROGRAM_CONTEXT_H_

#include <string>

#include "platform/file_identity.h"
#include "program/hp71_status.h"

struct Clock;
struct Console;
struct Printer;
class LinkPort;

/// The program-wide values and channels, passed to every dialogue and
/// transfer; there are no globals.
struct ProgramContext {
  ProgramContext(Console& console, LinkPort& link, Printer& printer, Clock& clock)
      : console(console), link(link), printer(printer), clock(clock) {}

  Console& console;
  LinkPort& link;
  Printer& printer;
  Clock& clock;

  Hp71Status status;
  /// The one-line message the next screen of a dialogue shows; "" = none.
  std::string pendingMessage;
  /// What the transfer that has just ended moved, in one line, for the next
  /// question or menu to show without a beep; "" = none.
  std::string transferSummary;
  /// The PC file the running transfer has created, as the operator named
  /// it, while the transfer runs; "" = none. A message that ends the program
  /// meanwhile names it.
  std::string createdFile;
  /// Transfers show a progress line and title (off with --no-progress).
  bool showProgress = true;
  /// The file the wire trace goes to, which no transfer may replace;
  /// unknown without a trace.
  FileIdentity traceFile;
};

#endif  // PROGRAM_PROGRAM_CONTEXT_H_
