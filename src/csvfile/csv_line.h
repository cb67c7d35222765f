#ifndef CSVFILE_CSV_LINE_H_
#define CSVFILE_CSV_LINE_H_

#include <string>

#include "base/point_texts.h"

/// Splits one line (without its line end). Fields 1 to 4 end before the next
/// comma; blanks and tabs around them are dropped, and a field in double
/// quotes may hold commas ("" stands for one quote), its text inside the
/// quotes kept as it is. A quoted field ends on its line: a quote that is not
/// closed on the line is an ordinary character. Missing fields are empty;
/// *complete (when given) says whether the line has its four commas. The
/// description is the rest of the line after the fourth comma, unchanged,
/// commas included; only a description that is one quoted text as a whole
/// loses its quotes.
PointTexts parseCsvLine(const std::string& line, bool* complete = nullptr);
/// The same into *out, whose strings keep their room from line to line;
/// true when the line has its four commas.
bool parseCsvLine(const std::string& line, PointTexts* out);

/// One field as a line holds it: in double quotes, with every quote inside
/// doubled, when the text holds a comma, a double quote, a CR or an LF;
/// otherwise the text unchanged. parseCsvLine gives back the text exactly.
/// A line of a file holds no line end: its writer turns them into blanks
/// first (lineEndsAsBlanks). A line whose fields another separator (a tab,
/// a blank) divides quotes the fields that hold that separator instead of a
/// comma.
std::string csvField(const std::string& text, char separator = ',');

#endif  // CSVFILE_CSV_LINE_H_
