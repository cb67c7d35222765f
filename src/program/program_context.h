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
  /// The message the next screen of a dialogue shows, after a beep: one line,
  /// or a line and lines that explain it, split at "\n"; "" = none.
  std::string pendingMessage;
  /// What the transfer that has just ended moved, in one line, for the next
  /// question or menu to show without a beep, and below it, one a line
  /// after a "\n", what the transfer found in the file or did to it that the
  /// count does not say, and what a check of the transfer found; "" = none.
  std::string transferSummary;
  /// Whether every transfer is checked against the HP-71 (--verify).
  bool verify = false;
  /// The PC file the running transfer has created, as the operator named
  /// it, while the transfer runs; "" = none. A message that ends the program
  /// meanwhile names it.
  std::string createdFile;
  /// Transfers show a progress line and title (off with --no-progress).
  bool showProgress = true;
  /// The PC file a receive had created and removed again as the program
  /// ended, since it would have held no point; "" = none.
  std::string removedFile;
  /// The file the wire trace goes to, which no transfer may replace;
  /// unknown without a trace.
  FileIdentity traceFile;
};

#endif  // PROGRAM_PROGRAM_CONTEXT_H_
