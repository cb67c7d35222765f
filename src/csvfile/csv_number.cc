/*
 * Decides whether a text is one number and whether that number can be a point number.
 * readsAsNumber() checks the form by hand, moving one index from the sign to the last character
 * that is not a blank, and only then has std::from_chars work out the value. pointNumberKind()
 * builds on it, with a shorter way for plain digits, and sorts the texts that are no point number
 * by reason.
 */
#include "csvfile/csv_number.h"

#include <charconv>
#include <cmath>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Moves *i past the digits at it; how many there were.
size_t skipDigits(const std::string& text, size_t* i) {
  size_t start = *i;
  while (*i < text.size() && isDigit(text[*i])) ++*i;
  return *i - start;
}

}  // namespace

bool readsAsNumber(const std::string& text, double* value) {
  if (text.find('\0') != std::string::npos) {
    std::string kept;
    for (char c : text)
      if (c != '\0') kept += c;
    // The copy holds no NUL, so the call goes one level deep at most.
    return readsAsNumber(kept, value);
  }
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return false;
  size_t end = text.find_last_not_of(' ') + 1;
  size_t i = begin;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t number = i;
  size_t digits = skipDigits(text, &i);
  if (i < end && text[i] == '.') {
    ++i;
    digits += skipDigits(text, &i);
  }
  if (digits == 0) return false;
  bool smallExponent = false;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    smallExponent = i < end && text[i] == '-';
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    if (skipDigits(text, &i) == 0) return false;
  }
  // The text "5 000.1" fails here: i stops at the blank after the 5, short of end.
  if (i != end) return false;
  if (!value) return true;
  // from_chars takes no "+", and its exponent may carry one.
  double v = 0;
  std::from_chars_result r = std::from_chars(text.data() + number, text.data() + end, v);
  // from_chars leaves v unchanged when out of range, so the exponent's sign decides: 1E-999 gives
  // 0, 1E999 infinity.
  if (r.ec == std::errc::result_out_of_range) v = smallExponent ? 0 : HUGE_VAL;
  *value = text[begin] == '-' ? -v : v;
  return true;
}

PointNumberKind pointNumberKind(const std::string& text, int32_t* number) {
  *number = 0;
  if (text.empty()) return PointNumberKind::kEmpty;
  // Plain digits, the usual field 1, need no conversion.
  int32_t whole = 0;
  // Nine digits reach at most 999999999, so whole cannot overflow.
  bool digits = text.size() <= 9;
  for (size_t i = 0; digits && i < text.size(); ++i) {
    digits = isDigit(text[i]);
    if (digits) whole = whole * 10 + (text[i] - '0');
  }
  if (digits) {
    if (whole < 1) return PointNumberKind::kBelowOne;
    *number = whole;
    return PointNumberKind::kPoint;
  }
  double v = 0;
  if (!readsAsNumber(text, &v)) return PointNumberKind::kNotANumber;
  // Infinity equals its own floor and goes on to the range check; 0.5 ends here, not as below one.
  if (v != std::floor(v)) return PointNumberKind::kNotWhole;
  if (v > 2147483647.0 || v < -2147483648.0) return PointNumberKind::kBeyond32Bits;
  if (v < 1) return PointNumberKind::kBelowOne;
  *number = static_cast<int32_t>(v);
  return PointNumberKind::kPoint;
}
