#ifndef LINK_LINE_SPLITTER_H_
#define LINK_LINE_SPLITTER_H_

#include <cstddef>
#include <string>

/// Cuts the characters received from the HP-71 into lines; only the pair
/// CR LF ends a line (a lone CR or LF is part of the line).
///
/// A line longer than `longest` characters keeps its first `longest`; the
/// rest of it is dropped as it arrives, up to its CR LF, so what is held
/// stays within `longest` and the last piece added, whatever the cable
/// sends. Every character is searched once, however the stream is cut into
/// pieces.
class LineSplitter {
 public:
  explicit LineSplitter(size_t longest) : longest_(longest > 0 ? longest : 1) {}

  /// Adds characters in the order received.
  void add(const std::string& bytes);
  /// Moves the next whole line, without its CR LF, into *line; false when no
  /// line is complete yet.
  bool next(std::string* line);
  /// Whether a whole line is held, so that next() would return one; searches
  /// only what no call has searched yet.
  bool hasLine();
  /// Forgets everything held (the port was opened anew).
  void clear();

  /// How many lines have been cut short so far: it grows as soon as a next()
  /// finds the line arriving beyond `longest`, before its end has come.
  int cutLines() const { return cutLines_; }
  /// How many characters are held for the lines to come.
  size_t held() const { return buffer_.size() - head_; }

 private:
  /// Drops what the line now arriving holds beyond `longest_`.
  void startCutting();

  size_t longest_;
  std::string buffer_;  ///< received characters from head_ on
  size_t head_ = 0;     ///< where the next line starts
  size_t scanned_ = 0;  ///< buffer_ from head_ up to here holds no CR LF
  bool cutting_ = false;
  bool droppedCr_ = false;  ///< the last character dropped was a CR
  int cutLines_ = 0;
};

#endif  // LINK_LINE_SPLITTER_H_
