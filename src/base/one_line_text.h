#ifndef BASE_ONE_LINE_TEXT_H_
#define BASE_ONE_LINE_TEXT_H_

#include <string>
#include <string_view>

/// The text with every line end inside it (a CR LF pair, a lone CR or a lone
/// LF) replaced by one blank, so that it fits on one line of a file or of
/// the link; every other character stays in its order.
std::string lineEndsAsBlanks(const std::string& text);

/// Whether the text holds a CR or an LF (lineEndsAsBlanks would change it).
bool holdsLineEnd(std::string_view text);

/// A value as it may go to the HP-71 on a line of its own: line ends as
/// lineEndsAsBlanks makes them, NUL characters left out.
struct LinkValue {
  std::string text;
  bool lineEndsChanged = false;  ///< a line end became a blank
  bool nulsDropped = false;      ///< a NUL was left out
};
LinkValue linkValue(const std::string& text);

#endif  // BASE_ONE_LINE_TEXT_H_
