#include "base/reading_match.h"

#include <algorithm>

namespace {

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

/// A plain decimal number: its sign, its digits without the point, and how
/// many of them stand after the point.
struct Decimal {
  bool negative = false;
  std::string digits;
  size_t decimals = 0;
};

bool parseDecimal(const std::string& text, Decimal* out) {
  std::string t = trimmed(text);
  size_t i = 0;
  Decimal d;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) d.negative = t[i++] == '-';
  bool point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      d.digits += c;
      if (point) ++d.decimals;
    } else {
      return false;
    }
  }
  if (d.digits.empty()) return false;
  *out = d;
  return true;
}

/// The digits at `decimals` places after the point, `width` digits long.
std::string scaled(const Decimal& d, size_t decimals, size_t width) {
  std::string digits = d.digits + std::string(decimals - d.decimals, '0');
  return std::string(width - digits.size(), '0') + digits;
}

/// Sum and difference of equal-length digit strings; a keeps the width and
/// gains a digit at the front for a carry. sub needs a >= b.
std::string add(const std::string& a, const std::string& b) {
  std::string sum(a.size() + 1, '0');
  int carry = 0;
  for (size_t i = a.size(); i-- > 0;) {
    int s = (a[i] - '0') + (b[i] - '0') + carry;
    sum[i + 1] = static_cast<char>('0' + s % 10);
    carry = s / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  return sum;
}

std::string sub(const std::string& a, const std::string& b) {
  std::string diff(a.size(), '0');
  int borrow = 0;
  for (size_t i = a.size(); i-- > 0;) {
    int s = (a[i] - '0') - (b[i] - '0') - borrow;
    borrow = s < 0;
    diff[i] = static_cast<char>('0' + (s + 10) % 10);
  }
  return diff;
}

/// Compares digit strings by value.
int compare(std::string a, std::string b) {
  a.erase(0, std::min(a.find_first_not_of('0'), a.size()));
  b.erase(0, std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace

bool matchesAtReadingPrecision(const std::string& sent, const std::string& reading) {
  Decimal s, r;
  if (!parseDecimal(sent, &s) || !parseDecimal(reading, &r))
    return trimmed(sent) == trimmed(reading);
  size_t decimals = std::max(s.decimals, r.decimals);
  size_t width = std::max(s.digits.size() - s.decimals, r.digits.size() - r.decimals) + decimals;
  std::string a = scaled(s, decimals, width), b = scaled(r, decimals, width);
  std::string distance;
  if (s.negative == r.negative)
    distance = compare(a, b) >= 0 ? sub(a, b) : sub(b, a);
  else
    distance = add(a, b);
  // Twice the distance against one unit of the reading's last decimal.
  std::string twice = add(distance, distance);
  std::string unit = "1" + std::string(decimals - r.decimals, '0');
  return compare(twice, unit) <= 0;
}

bool isLinkNoElevation(const std::string& text) {
  Decimal d;
  if (!parseDecimal(text, &d) || !d.negative) return false;
  std::string digits = d.digits;
  // -999999 followed by nothing but zeros after the point.
  size_t whole = digits.size() - d.decimals;
  std::string before = digits.substr(0, whole), after = digits.substr(whole);
  before.erase(0, std::min(before.find_first_not_of('0'), before.size()));
  return before == "999999" && after.find_first_not_of('0') == std::string::npos;
}
