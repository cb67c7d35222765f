#include "job/job_numbers.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Where the parts of a readNumber text lie, found without copying it (the
/// conversions read millions of them).
struct NumberParts {
  bool negative = false;
  size_t begin = 0;  ///< the first character that is not a blank
  size_t end = 0;    ///< after the last one
  std::string_view whole, fraction;
  bool hasExponent = false;
  long exponent = 0;
};

/// Finds the parts of a readNumber text; false when it is none.
bool findParts(const std::string& text, NumberParts* n) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  size_t end = text.find_last_not_of(' ') + 1;
  *n = NumberParts();
  n->begin = i;
  n->end = end;
  if (text[i] == '+' || text[i] == '-') n->negative = text[i++] == '-';
  size_t start = i;
  while (i < end && isDigit(text[i])) ++i;
  n->whole = std::string_view(text).substr(start, i - start);
  if (i < end && text[i] == '.') {
    start = ++i;
    while (i < end && isDigit(text[i])) ++i;
    n->fraction = std::string_view(text).substr(start, i - start);
  }
  if (n->whole.empty() && n->fraction.empty()) return false;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == end || !isDigit(text[i])) return false;
    while (i < end && isDigit(text[i])) {
      if (n->exponent < 100000) n->exponent = n->exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) n->exponent = -n->exponent;
    n->hasExponent = true;
  }
  return i == end;
}

/// A number's value as its digits say it: value = (negative ? -1 : 1) x
/// digits x 10^exponent, digits without leading or trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

bool decimalOf(const std::string& text, Decimal* d) {
  NumberParts n;
  if (!findParts(text, &n)) return false;
  *d = Decimal();
  d->negative = n.negative;
  d->digits.append(n.whole).append(n.fraction);
  d->exponent = n.exponent - static_cast<long>(n.fraction.size());
  size_t first = d->digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d->digits.clear();
    d->exponent = 0;
    d->negative = false;
    return true;
  }
  d->digits.erase(0, first);
  size_t last = d->digits.find_last_not_of('0');
  d->exponent += static_cast<long>(d->digits.size() - last - 1);
  d->digits.erase(last + 1);
  return true;
}

}  // namespace

/// The value of a number of at most 15 digits without an exponent, as
/// strtod gives it: its digits and the power of ten it is divided by are
/// both exact doubles, so one division rounds it once, correctly. False for
/// any other number.
bool shortDecimalValue(const NumberParts& n, double* value) {
  static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (n.hasExponent || n.whole.size() + n.fraction.size() > 15) return false;
  int64_t digits = 0;
  for (char c : n.whole) digits = digits * 10 + (c - '0');
  for (char c : n.fraction) digits = digits * 10 + (c - '0');
  double v = static_cast<double>(digits) / kPowers[n.fraction.size()];
  *value = n.negative ? -v : v;
  return true;
}

/// readNumber for the texts the files mostly hold, "-5000.1234": a sign,
/// at most 15 digits and a point, nothing else. Read in one pass, with the
/// value as shortDecimalValue gives it. False for any other text, which
/// the general way reads.
bool plainDecimal(const std::string& text, double* value) {
  static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* c = text.data();
  const char* end = c + text.size();
  bool negative = c != end && *c == '-';
  c += negative;
  // Unsigned: a text of more digits wraps harmlessly and is read the general way.
  uint64_t digits = 0;
  const char* whole = c;
  for (unsigned d; c != end && (d = static_cast<unsigned char>(*c) - '0') < 10; ++c)
    digits = digits * 10 + d;
  size_t count = static_cast<size_t>(c - whole), fraction = 0;
  if (c != end && *c == '.') {
    const char* first = ++c;
    for (unsigned d; c != end && (d = static_cast<unsigned char>(*c) - '0') < 10; ++c)
      digits = digits * 10 + d;
    fraction = static_cast<size_t>(c - first);
  }
  count += fraction;
  if (c != end || count == 0 || count > 15) return false;
  if (value) {
    double v = static_cast<double>(digits) / kPowers[fraction];
    *value = negative ? -v : v;
  }
  return true;
}

bool readPlainDecimal(const std::string& text, double* value) { return plainDecimal(text, value); }

bool readNumber(const std::string& text, double* value) {
  if (plainDecimal(text, value)) return true;
  NumberParts n;
  if (!findParts(text, &n)) return false;
  if (!value || shortDecimalValue(n, value)) return true;
  // from_chars rounds as strtod does; it takes no "+", and leaves values
  // beyond a double's range to strtod.
  size_t from = text[n.begin] == '+' ? n.begin + 1 : n.begin;
  double v = 0;
  std::from_chars_result r = std::from_chars(text.data() + from, text.data() + n.end, v);
  *value =
      r.ec == std::errc() && r.ptr == text.data() + n.end ? v : std::strtod(text.c_str(), nullptr);
  return true;
}

bool sameNumber(const std::string& a, const std::string& b) {
  if (a == b) return readNumber(a, nullptr);
  Decimal x, y;
  if (!decimalOf(a, &x) || !decimalOf(b, &y)) return false;
  return x.negative == y.negative && x.digits == y.digits && x.exponent == y.exponent;
}

/// findParts for a text without blanks or an exponent ("-5000.1234"),
/// in one pass; false for any other text.
bool plainParts(const std::string& text, NumberParts* n) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const char* c = begin;
  *n = NumberParts();
  n->negative = c != end && *c == '-';
  c += n->negative;
  const char* whole = c;
  while (c != end && isDigit(*c)) ++c;
  n->whole = std::string_view(whole, static_cast<size_t>(c - whole));
  if (c != end && *c == '.') {
    const char* fraction = ++c;
    while (c != end && isDigit(*c)) ++c;
    n->fraction = std::string_view(fraction, static_cast<size_t>(c - fraction));
  }
  n->end = text.size();
  return c == end && !(n->whole.empty() && n->fraction.empty());
}

bool appendWithDecimals(const std::string& text, int decimals, std::string* out) {
  NumberParts n;
  if (!plainParts(text, &n) && (!findParts(text, &n) || n.hasExponent)) return false;
  std::string_view fraction = n.fraction;
  size_t kept = fraction.find_last_not_of('0');
  kept = kept == std::string_view::npos ? 0 : kept + 1;
  if (kept > static_cast<size_t>(decimals)) return false;
  std::string_view whole = n.whole;
  size_t first = whole.find_first_not_of('0');
  whole = first == std::string_view::npos ? std::string_view("0") : whole.substr(first);
  // A zero is written without its sign.
  bool zero = whole == "0" && kept == 0;
  if (n.negative && !zero) *out += '-';
  out->append(whole).append(1, '.').append(fraction.substr(0, kept));
  out->append(static_cast<size_t>(decimals) - kept, '0');
  return true;
}

std::string withDecimals(const std::string& text, int decimals) {
  std::string out;
  appendWithDecimals(text, decimals, &out);
  return out;
}
