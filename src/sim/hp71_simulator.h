#ifndef SIM_HP71_SIMULATOR_H_
#define SIM_HP71_SIMULATOR_H_

#include <memory>
#include <string>
#include <vector>

#include "sim/hp71_store.h"
#include "sim/sim_options.h"
#include "sim/zeb_command.h"
#include "sim/zeb_output.h"

/// The HP-71 running ZEB, seen as bytes on its end of the cable.
///
/// ZEB starts with the command line "1" and ends with "7" (wherever that
/// line comes, also inside a dialogue, except as the answer to a value
/// prompt that reached the PC whole); lines before the "1" are ignored.
/// Lines end with CR LF. In a dialogue whose lines the PC follows with one
/// more CR (command "8"), a CR that comes directly after a line's CR LF is
/// skipped. Where a data line without a line end is expected, every byte up
/// to the next lineQuiet() is that line.
///
/// Memory stays bounded whatever the PC sends: a line (or a data line)
/// keeps its first kLongestLine bytes and the rest of it, up to its CR LF
/// (or the quiet that ends it), is dropped, as the PC programs do with the
/// HP-71's lines; ignored lines are kept up to kKeptIgnoredLines.
class Hp71Simulator {
 public:
  static constexpr size_t kLongestLine = 1 << 20;
  static constexpr size_t kKeptIgnoredLines = 1000;

  /// Serves the files of `store`, which must outlive the simulator; files
  /// the PC sends are written into it.
  explicit Hp71Simulator(Hp71Store& store, SimOptions options = {});
  ~Hp71Simulator();

  /// Bytes from the PC, in order. While a data line is expected, every call,
  /// even one without bytes, belongs to the data line the next lineQuiet()
  /// ends.
  void receive(const std::string& bytes);
  /// The line from the PC has gone quiet (in-process: the PC's write is
  /// over). Ends the data line being collected, if any.
  void lineQuiet();

  /// True while the next thing from the PC is a data line without line end.
  bool expectsDataLine() const;
  /// True while bytes of a data line are waiting for lineQuiet().
  bool dataLineOpen() const { return dataOpen_ && expectsDataLine(); }

  bool hasOutput() const { return !out_.empty(); }
  /// Takes every byte the HP-71 has sent since the last call.
  std::string takeOutput() { return out_.take(); }

  /// Every byte received from the PC, unchanged; empty when the options
  /// keep no transcript.
  const std::string& transcript() const { return transcript_; }
  /// Lines that started nothing: before ZEB ran, or naming no command (the
  /// first kKeptIgnoredLines of them).
  const std::vector<std::string>& ignoredLines() const { return ignored_; }
  /// True between a "1" and a "7".
  bool zebRunning() const { return running_; }
  /// Reply lines sent so far (the count the faults go by).
  int linesSent() const { return out_.linesSent(); }

  Hp71Store& store() { return store_; }

 private:
  /// Adds a byte of a CR LF line; true when it ended the line, which is then
  /// in *text without its CR LF.
  bool addLineByte(char c, std::string* text);
  void takeLine(const std::string& text);
  void startCommand(const std::string& name);
  void dropFinishedCommand();
  void endZeb();
  bool extraCr() const;

  Hp71Store& store_;
  SimOptions options_;
  ZebOutput out_;
  ZebContext zeb_;
  std::unique_ptr<ZebCommand> command_;
  bool running_ = false;
  std::string line_;         ///< a CR LF line being collected, its first kLongestLine bytes
  size_t lineDropped_ = 0;   ///< bytes of that line dropped beyond kLongestLine
  char lastLineByte_ = 0;    ///< the last byte of that line, kept or dropped
  std::string data_;         ///< a data line being collected, its first kLongestLine bytes
  bool dataOpen_ = false;
  bool skipCr_ = false;
  std::string transcript_;
  std::vector<std::string> ignored_;
};

#endif  // SIM_HP71_SIMULATOR_H_
