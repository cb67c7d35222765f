/*
 * Turns a stream of terminal output into a grid of characters that tests can read as a screen.
 * feed() splits the bytes into plain characters, two-byte escapes, CSI sequences and OSC strings,
 * and passes them to the functions that change the grid, cursor, region or title. An unfinished
 * sequence is kept and put in front of the next call's bytes. Rows and columns count from 0 here
 * but from 1 in the sequences. Each grid row stays exactly columns_ wide and the cursor stays
 * inside the grid, so cells are written without further checks.
 */
#include "testing/terminal_model.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// The numbers of a CSI sequence's parameters; an empty one is 0.
std::vector<int> numbers(const std::string& params) {
  // "5;;7" gives 5, 0, 7, and an empty string gives a single 0, so the result always has an
  // element.
  std::vector<int> out;
  std::string p = params;
  if (!p.empty() && (p[0] == '?' || p[0] == '>')) p.erase(0, 1);
  size_t start = 0;
  for (;;) {
    size_t end = p.find(';', start);
    std::string one = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out.push_back(one.empty() ? 0 : std::atoi(one.c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// A parameter of 0 counts as left out, so "0;5" with H means row 1, column 5.
int at(const std::vector<int>& n, size_t i, int byDefault) {
  return i < n.size() && n[i] != 0 ? n[i] : byDefault;
}

}  // namespace

TerminalModel::TerminalModel(int rows, int columns)
    : rows_(rows), columns_(columns), grid_(rows, std::string(columns, ' ')), bottom_(rows - 1) {}

void TerminalModel::resize(int rows, int columns) {
  // Added rows come in at the new width; the loop below then cuts or pads the older ones to match.
  grid_.resize(rows, std::string(columns, ' '));
  for (std::string& r : grid_) r.resize(columns, ' ');
  rows_ = rows;
  columns_ = columns;
  top_ = 0;
  bottom_ = rows - 1;
  clampCursor();
}

void TerminalModel::clampCursor() {
  row_ = std::clamp(row_, 0, rows_ - 1);
  column_ = std::clamp(column_, 0, columns_ - 1);
  wrapPending_ = false;
}

std::string TerminalModel::row(int r) const {
  const std::string& line = grid_[r];
  size_t end = line.find_last_not_of(' ');
  return end == std::string::npos ? "" : line.substr(0, end + 1);
}

std::string TerminalModel::text() const {
  int last = rows_ - 1;
  while (last >= 0 && row(last).empty()) --last;
  std::string out;
  for (int r = 0; r <= last; ++r) out += row(r) + "\n";
  return out;
}

void TerminalModel::scrollUp() {
  // Erasing first moves the rows below up by one, and the insertion pushes them back. With region
  // 1 to 3, rows 2 and 3 become 1 and 2, the blank row is 3, and row 4 is unchanged.
  grid_.erase(grid_.begin() + top_);
  grid_.insert(grid_.begin() + bottom_, std::string(columns_, ' '));
}

void TerminalModel::scrollDown() {
  grid_.erase(grid_.begin() + bottom_);
  grid_.insert(grid_.begin() + top_, std::string(columns_, ' '));
}

void TerminalModel::lineFeed() {
  wrapPending_ = false;
  // Only the region's last row scrolls. A cursor below the region moves down to the screen's last
  // row and stays there, so lines kept under the region do not move.
  if (row_ == bottom_)
    scrollUp();
  else if (row_ < rows_ - 1)
    ++row_;
}

void TerminalModel::reverseLineFeed() {
  wrapPending_ = false;
  if (row_ == top_)
    scrollDown();
  else if (row_ > 0)
    --row_;
}

void TerminalModel::put(char c) {
  // The wrap waits for the next character: 80 characters on an 80-column row leave the cursor in
  // the last column, and a CR then returns to the same row.
  if (wrapPending_) {
    column_ = 0;
    lineFeed();
  }
  grid_[row_][column_] = c;
  if (column_ == columns_ - 1)
    wrapPending_ = true;
  else
    ++column_;
}

void TerminalModel::feed(const std::string& bytes) {
  std::string in = partial_ + bytes;
  partial_.clear();
  size_t i = 0;
  while (i < in.size()) {
    char c = in[i];
    if (c != '\x1b') {
      ++i;
      switch (c) {
        case '\r':
          column_ = 0;
          wrapPending_ = false;
          break;
        case '\n':
          lineFeed();
          break;
        case '\b':
          if (column_ > 0) --column_;
          wrapPending_ = false;
          break;
        case '\a':
          break;
        default:
          // Without the cast, bytes from 0x80 up could be negative and be dropped. Each byte takes
          // one cell.
          if (static_cast<unsigned char>(c) >= 32) put(c);
      }
      continue;
    }
    if (i + 1 >= in.size()) {
      partial_ = in.substr(i);
      return;
    }
    char kind = in[i + 1];
    if (kind == '[') {
      // Parameter bytes lie below 0x40, so the first byte from 0x40 to 0x7E is the command letter.
      size_t end = i + 2;
      while (end < in.size() && !(in[end] >= 0x40 && in[end] <= 0x7E)) ++end;
      if (end >= in.size()) {
        partial_ = in.substr(i);
        return;
      }
      csi(in.substr(i + 2, end - i - 2), in[end]);
      i = end + 1;
    } else if (kind == ']') {
      // An ESC as the last byte may be half of the ESC backslash ending, so the string waits for
      // more input.
      size_t end = in.find_first_of("\a\x1b", i + 2);
      if (end == std::string::npos || (in[end] == '\x1b' && end + 1 >= in.size())) {
        partial_ = in.substr(i);
        return;
      }
      osc(in.substr(i + 2, end - i - 2));
      i = end + (in[end] == '\a' ? 1 : 2);
    } else {
      switch (kind) {
        case '7':
          savedRow_ = row_;
          savedColumn_ = column_;
          break;
        case '8':
          row_ = savedRow_;
          column_ = savedColumn_;
          // The screen may have shrunk since the position was saved.
          clampCursor();
          break;
        case 'D':
          lineFeed();
          break;
        case 'E':
          column_ = 0;
          lineFeed();
          break;
        case 'M':
          reverseLineFeed();
          break;
        // Replacing the whole object also clears the titles and the saved cursor. The bytes being
        // parsed are in locals, so the loop goes on undisturbed.
        case 'c':
          *this = TerminalModel(rows_, columns_);
          break;
      }
      i += 2;
    }
  }
}

void TerminalModel::csi(const std::string& params, char final) {
  if (!params.empty() && params[0] == '?') return;  // modes: nothing on the screen
  std::vector<int> n = numbers(params);
  wrapPending_ = false;
  switch (final) {
    case 'H':
    case 'f':
      row_ = at(n, 0, 1) - 1;
      column_ = at(n, 1, 1) - 1;
      clampCursor();
      break;
    case 'A':
      // The region's top stops a cursor that starts at or below it. With top_ at 5, moving up 10
      // from row 7 ends at 5, but from row 3 at 0.
      row_ = std::max(row_ >= top_ ? top_ : 0, row_ - at(n, 0, 1));
      break;
    case 'B':
      row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + at(n, 0, 1));
      break;
    case 'C':
      column_ = std::min(columns_ - 1, column_ + at(n, 0, 1));
      break;
    case 'D':
      column_ = std::max(0, column_ - at(n, 0, 1));
      break;
    case 'J': {
      int how = n.empty() ? 0 : n[0];
      if (how == 0) {
        // Puts in as many blanks as it removes, which keeps the row's width: at column 70 of 80,
        // ten.
        grid_[row_].replace(column_, std::string::npos, columns_ - column_, ' ');
        for (int r = row_ + 1; r < rows_; ++r) grid_[r].assign(columns_, ' ');
      } else if (how == 1) {
        for (int r = 0; r < row_; ++r) grid_[r].assign(columns_, ' ');
        // The cursor's own cell is erased too, hence the added one.
        grid_[row_].replace(0, column_ + 1, column_ + 1, ' ');
      } else {
        for (std::string& r : grid_) r.assign(columns_, ' ');
      }
      break;
    }
    case 'K': {
      int how = n.empty() ? 0 : n[0];
      std::string& line = grid_[row_];
      if (how == 0)
        line.replace(column_, std::string::npos, columns_ - column_, ' ');
      else if (how == 1)
        line.replace(0, column_ + 1, column_ + 1, ' ');
      else
        line.assign(columns_, ' ');
      break;
    }
    case 'r': {
      int top = at(n, 0, 1) - 1;
      int bottom = at(n, 1, rows_) - 1;
      // A region needs at least two rows and must fit the screen, otherwise the old one stays. On
      // 25 rows, "2;24" gives rows 1 to 23.
      if (top < bottom && bottom < rows_) {
        top_ = top;
        bottom_ = bottom;
      } else if (params.empty()) {
        top_ = 0;
        bottom_ = rows_ - 1;
      }
      row_ = 0;
      column_ = 0;
      break;
    }
    case 't':
      if (n.empty()) break;
      // Pushing leaves the current title showing; a pop with nothing pushed changes nothing.
      if (n[0] == 22) titleStack_.push_back(title_);
      if (n[0] == 23 && !titleStack_.empty()) {
        title_ = titleStack_.back();
        titleStack_.pop_back();
      }
      break;
  }
}

void TerminalModel::osc(const std::string& body) {
  // Only the first semicolon separates, so "2;a;b" sets the title "a;b".
  size_t semi = body.find(';');
  if (semi == std::string::npos) return;
  std::string kind = body.substr(0, semi);
  if (kind == "0" || kind == "2") title_ = body.substr(semi + 1);
}
