#ifndef PLATFORM_TERMINAL_OUTPUT_H_
#define PLATFORM_TERMINAL_OUTPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

/// Output on its way to the operator's terminal, which may stop taking it at
/// any time (output stopped from the terminal's side, a window that hangs, a
/// pager that is not read): nothing here ever waits for the terminal, except
/// drain() with its time limit.
///
/// Bytes are held until write() hands them over, as far as the terminal
/// takes them at that moment. While the terminal takes nothing, at most
/// `heldLimit` bytes are held: beyond that the oldest lines are dropped,
/// leaving the newest half, and one line shown in their place says how many
/// were not shown. A terminal that has gone (hung up, a pipe without reader)
/// takes everything unseen.
///
/// A terminal or a pipe is written through a description of its own, opened
/// non-blocking, so that the program's other descriptors on it (and the
/// shell's) stay as they are. Where that cannot be opened, the given
/// descriptor is written only when a poll finds room. A regular file is
/// written as it is.
class TerminalOutput {
 public:
  /// 64 KB: at the HP-71's 2400 bit/s, more than four minutes of received
  /// lines, and some thirty screens; small beside the memory of a receive.
  static constexpr size_t kHeldLimit = 64 * 1024;

  /// On `fd`, which stays open and as it is.
  explicit TerminalOutput(int fd, size_t heldLimit = kHeldLimit);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  /// How the line that tells of dropped lines ends ("\n" by default).
  void setLineEnd(const std::string& lineEnd) { lineEnd_ = lineEnd; }

  /// Holds the bytes for the terminal; past the limit, first hands it what
  /// it takes now, then drops what is still too much.
  void add(std::string_view bytes);
  /// Hands the terminal what it takes now, without waiting.
  void write();
  /// Whether bytes are held (the line on dropped lines included).
  bool holding() const { return dropped_ > 0 || !notice_.empty() || !held_.empty(); }
  /// How many bytes are held.
  size_t held() const { return held_.size() + notice_.size(); }
  /// The last write() found the terminal full: bytes are held, and writing
  /// again is worth it only once pollFd() polls writable.
  bool stalled() const { return stalled_; }
  /// What to poll for POLLOUT while holding(); -1 once the terminal has gone.
  int pollFd() const;
  /// Writes everything held, waiting for the terminal while it takes it;
  /// gives up after `stallMs` in which it took nothing. True when nothing is
  /// held any more.
  bool drain(int stallMs);

  /// Shows `text` on `fd` the same way, giving up after `stallMs` in which
  /// the terminal took nothing: for the last words of the program.
  static bool tell(int fd, const std::string& text, int stallMs);

 private:
  /// Drops the oldest lines until at most half the limit is held.
  void dropOldest();
  /// Writes what the terminal takes of `bytes` now; how much it took.
  size_t put(const std::string& bytes);

  int fd_;
  int own_ = -1;            ///< the private non-blocking description, or -1
  bool pollFirst_ = false;  ///< no private description: poll before a write
  size_t heldLimit_;
  std::string held_;      ///< not yet taken by the terminal
  std::string notice_;    ///< the line on dropped lines, being written
  size_t dropped_ = 0;    ///< lines dropped and not yet told
  bool headCut_ = false;  ///< held_ begins with the rest of a dropped line
  bool stalled_ = false;
  bool gone_ = false;
  char last_ = '\n';  ///< the last byte the terminal took
  std::string lineEnd_ = "\n";
};

#endif  // PLATFORM_TERMINAL_OUTPUT_H_
