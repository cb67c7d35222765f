#ifndef PLATFORM_WIRE_TRACE_H_
#define PLATFORM_WIRE_TRACE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_identity.h"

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
/// quiet for kQuietSeconds (flushIfQuiet()), when it has grown to
/// kLongestPiece bytes (the line goes on in the next trace line), or when
/// the trace ends. A line is stamped with the time its first byte was
/// recorded.
///
/// Writing never waits: the file is written without blocking, one write()
/// per line while it takes them, so that every line written survives however
/// the program ends. Lines that a file cannot take at once (a pipe or
/// terminal that nobody reads) wait in a backlog of at most kBacklogBytes,
/// written as soon as the file takes more; once it is full, lines are
/// dropped until half of it has been written, and a note then says how many
/// lines were dropped there. A failed write (a full disk, /dev/full) is
/// kept in error(); nothing is written after it.
class WireTrace {
 public:
  /// How long a partial line waits for its end before it is written.
  static constexpr double kQuietSeconds = 0.5;
  /// The most bytes of a line that one trace line holds.
  static constexpr size_t kLongestPiece = 64 * 1024;
  /// The most trace text that waits for a file that takes nothing.
  static constexpr size_t kBacklogBytes = 1 << 20;

  explicit WireTrace(Clock& clock);
  /// Writes a partial line and what the file takes of the backlog at once
  /// (finish(0)), and closes the file.
  ~WireTrace();
  WireTrace(const WireTrace&) = delete;
  WireTrace& operator=(const WireTrace&) = delete;

  /// Opens `path` for appending (creating it) and notes the date and time;
  /// the trace's milliseconds count from here. Never waits: a named pipe
  /// that nobody reads yet is opened all the same, and what is written waits
  /// in the pipe for its reader.
  bool open(const std::string& path, std::string* err);
  bool isOpen() const { return fd_ >= 0; }
  /// The path given to open().
  const std::string& path() const { return path_; }
  /// The file the trace is written to; unknown while none is open.
  FileIdentity identity() const { return identity_; }

  /// Bytes that went to (ToHp71) or came from (FromHp71) the HP-71.
  void record(TraceKind direction, const std::string& bytes);
  /// A note of the program's own, on a line of its own.
  void note(const std::string& text);
  /// Writes the partial line if it has waited kQuietSeconds, and as much of
  /// the backlog as the file takes now.
  void flushIfQuiet();
  /// Writes the partial line now (or queues it, as every line).
  void flush();
  /// Whether bytes wait for the end of their line.
  bool hasPartialLine() const { return !pending_.empty(); }
  /// Whether written lines wait for the file to take them.
  bool hasBacklog() const { return !backlog_.empty() || dropped_ > 0; }

  /// The end of the trace: writes the partial line and waits at most
  /// `seconds` for the file to take the backlog. True when everything
  /// reached the file; otherwise unwritten() says what did not.
  bool finish(double seconds);
  /// What the trace lacks after finish() (lines dropped or never taken by
  /// the file), fit to show the operator; "" when it lacks nothing.
  std::string unwritten() const;

  /// Why writing failed; "" while all is well.
  const std::string& error() const { return error_; }

 private:
  void writeLine(double at, TraceKind kind, const std::string& bytes);
  /// Writes or queues one formatted line.
  void put(const std::string& line);
  /// Writes what the backlog holds as far as the file takes it; once half of
  /// it is free after lines were dropped, puts the note that says so.
  void drain();
  /// Writes as much of `data` as the file takes now; -1 after a failure.
  long long writeSome(const char* data, size_t size);
  void fail(int errnum);

  Clock& clock_;
  int fd_ = -1;
  std::string path_;
  FileIdentity identity_;
  double start_ = 0;
  TraceKind pendingKind_ = TraceKind::Note;
  std::string pending_;  ///< bytes of the line not yet ended
  double pendingSince_ = 0;
  std::string backlog_;  ///< formatted lines the file has not taken yet
  int64_t dropped_ = 0;  ///< lines dropped since the backlog filled up
  double droppedSince_ = 0;
  int64_t droppedInAll_ = 0;
  std::string error_;
};

/// Notes the abort sequence, what set it off (`cause`: "ESC", "stop signal
/// 15", ...) and its exit status in `trace`, when there is one.
void noteAbort(WireTrace* trace, int status, const std::string& cause);

#endif  // PLATFORM_WIRE_TRACE_H_
