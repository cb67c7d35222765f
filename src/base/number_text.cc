/*
 * Reads numbers out of loosely written text and fits them into 32 or 16 bits, with small text
 * helpers beside that. numericValue filters and scans the text into a double, roundToRange rounds
 * and clamps it, and the public rounding functions cast the result. int32Value and int16Value
 * chain these steps and drop the in-range flag.
 */
#include "base/number_text.h"

#include <cmath>
#include <cstdlib>

std::string removeBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string decimalText(int64_t value) {
  if (value < 0) return std::to_string(value);
  return " " + std::to_string(value);
}

namespace {

// A plain range test also works for bytes above 127, which are negative where char is signed.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isIgnored(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

double numericValue(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (!isIgnored(c)) s += c;

  // Collect the longest prefix that forms a number, in the form strtod reads
  // in the "C" locale, so that strtod never sees anything else.
  std::string number;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while "-"
  // and "." give 0.
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) {
    number += s[i++];
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && isDigit(s[i])) {
      number += s[i++];
      ++digits;
    }
  }
  if (digits == 0) return 0.0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // The exponent is collected apart and joined only if it has a digit, so "1E+" reads as 1. It
    // begins with "e" because strtod does not take D: "2D2" becomes "2e2".
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    size_t expDigits = 0;
    while (j < s.size() && isDigit(s[j])) {
      exponent += s[j++];
      ++expDigits;
    }
    if (expDigits > 0) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

namespace {

bool roundToRange(double value, double lo, double hi, double* out) {
  // Comparisons with a NaN are false, so without this test it would pass both bounds and reach the
  // integer cast.
  if (std::isnan(value)) {
    *out = 0;
    return false;
  }
  // Rounding comes before the bounds: 2147483647.4 becomes 2147483647 and is still in range.
  double r = std::nearbyint(value);  // default rounding mode: halves to even
  if (r < lo) {
    *out = lo;
    return false;
  }
  if (r > hi) {
    *out = hi;
    return false;
  }
  *out = r;
  return true;
}

}  // namespace

bool roundToInt32(double value, int32_t* out) {
  double r;
  bool ok = roundToRange(value, -2147483648.0, 2147483647.0, &r);
  *out = static_cast<int32_t>(r);
  return ok;
}

bool roundToInt16(double value, int16_t* out) {
  double r;
  bool ok = roundToRange(value, -32768.0, 32767.0, &r);
  *out = static_cast<int16_t>(r);
  return ok;
}

int32_t int32Value(const std::string& text) {
  int32_t v;
  roundToInt32(numericValue(text), &v);
  return v;
}

int16_t int16Value(const std::string& text) {
  int16_t v;
  roundToInt16(numericValue(text), &v);
  return v;
}

std::string upperCase(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
