#ifndef SIM_ZEB_COMMAND_H_
#define SIM_ZEB_COMMAND_H_

#include <memory>
#include <string>

#include "sim/hp71_store.h"
#include "sim/sim_options.h"
#include "sim/zeb_output.h"

/// What a command of ZEB works with: the HP-71's files, its options and the
/// line to the PC.
struct ZebContext {
  Hp71Store& store;
  const SimOptions& options;
  ZebOutput& out;
};

/// One command of ZEB, a small state machine from its command line to its
/// end. ZEB runs one at a time; when it has finished, the next line is a
/// command again.
struct ZebCommand {
  virtual ~ZebCommand() {}

  /// Called once, right after the command line.
  virtual void start(ZebContext& zeb) = 0;
  /// A line from the PC, without its CR LF.
  virtual void line(ZebContext& zeb, const std::string& text) = 0;
  /// True while the next thing from the PC is a data line that comes without
  /// a line end; dataLine() then gets it.
  virtual bool expectsDataLine() const { return false; }
  /// A data line: every byte the PC sent before the line went quiet.
  virtual void dataLine(ZebContext& zeb, const std::string& bytes) {
    (void)zeb;
    (void)bytes;
  }
  /// True while the next line answers a value prompt of this dialogue. A
  /// line "7" is then the value 7 (point 7, say), unless the prompt did not
  /// reach the PC whole: then it is the PC giving up, and ends ZEB.
  virtual bool wantsValue() const { return false; }
  /// True when the PC follows every line of this dialogue with one more CR.
  virtual bool extraCr() const { return false; }
  /// True once the dialogue is over.
  virtual bool finished() const = 0;
  /// ZEB is ended ("7") while the dialogue still runs.
  virtual void stop(ZebContext& zeb) { (void)zeb; }
};

/// The command that the command line `name` starts, or null for a line that
/// names no command ZEB knows.
std::unique_ptr<ZebCommand> makeZebCommand(const std::string& name);

#endif  // SIM_ZEB_COMMAND_H_
