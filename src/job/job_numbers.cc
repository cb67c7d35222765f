#include "job/job_numbers.h"

#include <cstdlib>

namespace {

/// A number split into its parts: value = (negative ? -1 : 1) x
/// digits x 10^exponent, digits without leading or trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Splits a readNumber text; false when it is none.
bool splitNumber(const std::string& text, Decimal* d, std::string* whole, std::string* fraction,
                 bool* hasExponent) {
  size_t i = text.find_first_not_of(' ');
  size_t end = text.find_last_not_of(' ');
  if (i == std::string::npos) return false;
  ++end;
  *d = Decimal();
  whole->clear();
  fraction->clear();
  *hasExponent = false;
  if (text[i] == '+' || text[i] == '-') d->negative = text[i++] == '-';
  while (i < end && isDigit(text[i])) *whole += text[i++];
  if (i < end && text[i] == '.') {
    ++i;
    while (i < end && isDigit(text[i])) *fraction += text[i++];
  }
  if (whole->empty() && fraction->empty()) return false;
  long exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == end || !isDigit(text[i])) return false;
    while (i < end && isDigit(text[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
    *hasExponent = true;
  }
  if (i != end) return false;
  d->digits = *whole + *fraction;
  d->exponent = exponent - static_cast<long>(fraction->size());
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

bool readNumber(const std::string& text, double* value) {
  Decimal d;
  std::string whole, fraction;
  bool hasExponent;
  if (!splitNumber(text, &d, &whole, &fraction, &hasExponent)) return false;
  if (value) *value = std::strtod(text.c_str(), nullptr);
  return true;
}

bool sameNumber(const std::string& a, const std::string& b) {
  Decimal x, y;
  std::string whole, fraction;
  bool hasExponent;
  if (!splitNumber(a, &x, &whole, &fraction, &hasExponent) ||
      !splitNumber(b, &y, &whole, &fraction, &hasExponent))
    return false;
  return x.negative == y.negative && x.digits == y.digits && x.exponent == y.exponent;
}

std::string withDecimals(const std::string& text, int decimals) {
  Decimal d;
  std::string whole, fraction;
  bool hasExponent;
  if (!splitNumber(text, &d, &whole, &fraction, &hasExponent) || hasExponent) return "";
  size_t kept = fraction.find_last_not_of('0');
  kept = kept == std::string::npos ? 0 : kept + 1;
  if (kept > static_cast<size_t>(decimals)) return "";
  fraction.resize(static_cast<size_t>(decimals), '0');
  size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  return (d.negative ? "-" : "") + whole + "." + fraction;
}
