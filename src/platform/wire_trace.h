#ifndef PLATFORM_WIRE_TRACE_H_
#define PLATFORM_WIRE_TRACE_H_

#include <cstdint>
#include <string>

struct Clock;

/// What a trace line holds: bytes one way or the other on the cable, or a
/// note of the program's own.
enum class TraceKind { ToHp71, FromHp71, Note };

/// `bytes` with every byte outside printable ASCII written readably: \r, \n,
/// \t, a backslash as \\, any other as \xHH ("\x1b", "\xe9").
std::string escapeTraceBytes(const std::string& bytes);

/// One line of the trace file, LF included: the milliseconds since the
/// trace began (right-aligned in 8 columns), the tag "PC>71", "71>PC" or
/// "note ", and the escaped bytes.
std::string traceLine(int64_t ms, TraceKind kind, const std::string& bytes);

/// The wire trace: what crosses the cable, one file line per line of the
/// dialogue, with the program's notes between.
///
/// Bytes of one direction gather until CR LF ends a line; a partial line is
/// written when bytes go the other way, when a note comes, when it has been
/// quiet for kQuietSeconds (flushIfQuiet()), or when the trace ends. A line
/// is stamped with the time its first byte was recorded.
///
/// The file is appended to with one write() per line and no buffering, so
/// that every line written survives however the program ends. A failed write
/// is kept in error(); nothing is written after it.
class WireTrace {
 public:
  /// How long a partial line waits for its end before it is written.
  static constexpr double kQuietSeconds = 0.5;

  explicit WireTrace(Clock& clock);
  /// Writes a partial line and closes the file.
  ~WireTrace();
  WireTrace(const WireTrace&) = delete;
  WireTrace& operator=(const WireTrace&) = delete;

  /// Opens `path` for appending (creating it) and notes the date and time;
  /// the trace's milliseconds count from here.
  bool open(const std::string& path, std::string* err);
  bool isOpen() const { return fd_ >= 0; }

  /// Bytes that went to (ToHp71) or came from (FromHp71) the HP-71.
  void record(TraceKind direction, const std::string& bytes);
  /// A note of the program's own, on a line of its own.
  void note(const std::string& text);
  /// Writes the partial line if it has waited kQuietSeconds.
  void flushIfQuiet();
  /// Writes the partial line now.
  void flush();
  /// Whether bytes wait for the end of their line.
  bool hasPartialLine() const { return !pending_.empty(); }

  /// Why writing failed; "" while all is well.
  const std::string& error() const { return error_; }

 private:
  void writeLine(double at, TraceKind kind, const std::string& bytes);

  Clock& clock_;
  int fd_ = -1;
  std::string path_;
  double start_ = 0;
  TraceKind pendingKind_ = TraceKind::Note;
  std::string pending_;  ///< bytes of the line not yet ended
  double pendingSince_ = 0;
  std::string error_;
};

/// Notes the abort sequence and its exit status in `trace`, when there is one.
void noteAbort(WireTrace* trace, int status);

#endif  // PLATFORM_WIRE_TRACE_H_
