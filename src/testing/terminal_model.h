#ifndef TESTING_TERMINAL_MODEL_H_
#define TESTING_TERMINAL_MODEL_H_

#include <string>
#include <vector>

/// A terminal emulator's view of a program's output, for tests that look at
/// the screen as the operator would: a grid of rows and columns with a
/// cursor, a scroll region and a window title.
///
/// It applies what the programs write: text (wrapping at the right edge),
/// CR, LF, BS, BEL (ignored); ESC 7 and ESC 8 (save and restore the cursor),
/// ESC D (index), ESC M (reverse index), ESC c (reset); CSI H and f (cursor
/// position), A, B, C, D (moves), J and K (erase), r (scroll region, which
/// homes the cursor), t with 22 and 23 (push and pop the title); OSC 0 and 2
/// (the title), ended by BEL or ESC backslash. Other CSI sequences (colours,
/// cursor visibility) change nothing. A sequence split across two feed()
/// calls is applied once it is whole.
class TerminalModel {
 public:
  TerminalModel(int rows, int columns);

  /// Applies the bytes as the terminal would.
  void feed(const std::string& bytes);
  /// The window changes size: the text stays where it fits, the scroll region
  /// becomes the whole screen again (as xterm does) and the cursor stays on
  /// the screen.
  void resize(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  /// Row `r` (0 is the top), without its trailing blanks.
  std::string row(int r) const;
  /// Every row, each followed by "\n", trailing empty rows left out.
  std::string text() const;
  /// The last row, without trailing blanks.
  std::string bottomRow() const { return row(rows_ - 1); }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  /// The scroll region's first and last rows (0-based, inclusive).
  int scrollTop() const { return top_; }
  int scrollBottom() const { return bottom_; }
  /// The region is the whole screen.
  bool regionIsWholeScreen() const { return top_ == 0 && bottom_ == rows_ - 1; }
  const std::string& title() const { return title_; }
  /// How many titles have been pushed and not yet popped.
  size_t titlesPushed() const { return titleStack_.size(); }

 private:
  void put(char c);
  void lineFeed();
  void reverseLineFeed();
  void scrollUp();
  void scrollDown();
  void csi(const std::string& params, char final);
  void osc(const std::string& body);
  void clampCursor();

  int rows_;
  int columns_;
  std::vector<std::string> grid_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  int top_ = 0;
  int bottom_ = 0;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  std::string title_;
  std::vector<std::string> titleStack_;
  std::string partial_;  ///< an escape sequence not yet whole
};

#endif  // TESTING_TERMINAL_MODEL_H_
