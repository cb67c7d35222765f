#ifndef CSVFILE_CSV_LINE_H_
#define CSVFILE_CSV_LINE_H_

#include <string>

#include "base/point_texts.h"

/// Splits one line (without its line end). Fields 1 to 4 end before the next
/// comma; blanks and tabs around them are dropped, and a field in double
/// quotes may hold commas ("" stands for one quote). Missing fields are
/// empty. The description is the rest of the line after the fourth comma,
/// unchanged, commas included; only a description that is one quoted text
/// as a whole loses its quotes.
PointTexts parseCsvLine(const std::string& line);

#endif  // CSVFILE_CSV_LINE_H_
