#include "base/number_text.h"

#include <cmath>
#include <cstdint>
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

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

bool isIgnored(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

}  // namespace

double numericValueByStrtod(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (!isIgnored(c)) s += c;

  // Collect the longest prefix that forms a number, in the form strtod reads
  // in the "C" locale, so that strtod never sees anything else.
  std::string number;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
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

/// Powers of ten that a double holds exactly.
const double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

double numericValue(const std::string& text) {
  // The HP-71's numbers have a few digits and a small exponent: their digits
  // as an integer and the power of ten are both exact doubles, so one
  // multiplication or division, rounded once, gives the nearest double as
  // strtod does. Anything else goes through strtod.
  const char* p = text.data();
  const char* const end = p + text.size();
  auto skipIgnored = [&] {
    while (p < end && isIgnored(*p)) ++p;
  };
  skipIgnored();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
    skipIgnored();
  }
  uint64_t digits = 0;
  int count = 0;     // digits read, leading zeros left out
  int scale = 0;     // the power of ten the digits are multiplied by
  bool any = false;  // a digit has come
  while (p < end && isDigit(*p)) {
    any = true;
    if (digits != 0 || *p != '0') {
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      if (++count > 17) return numericValueByStrtod(text);
    }
    ++p;
    skipIgnored();
  }
  if (p < end && *p == '.') {
    ++p;
    skipIgnored();
    while (p < end && isDigit(*p)) {
      any = true;
      if (digits != 0 || *p != '0') {
        digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        if (++count > 17) return numericValueByStrtod(text);
      }
      --scale;
      ++p;
      skipIgnored();
    }
  }
  if (!any) return 0.0;
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    ++p;
    skipIgnored();
    bool below = false;
    if (p < end && (*p == '+' || *p == '-')) {
      below = *p == '-';
      ++p;
      skipIgnored();
    }
    int exponent = 0;
    while (p < end && isDigit(*p)) {
      if (exponent > 9999) return numericValueByStrtod(text);
      exponent = exponent * 10 + (*p - '0');
      ++p;
      skipIgnored();
    }
    scale += below ? -exponent : exponent;
  }
  if (digits == 0) return negative ? -0.0 : 0.0;
  if (digits > (uint64_t{1} << 53) || scale < -22 || scale > 22) return numericValueByStrtod(text);
  double value = static_cast<double>(digits);
  value = scale < 0 ? value / kExactTens[-scale] : value * kExactTens[scale];
  return negative ? -value : value;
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
