#include "job/drawing_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

double roundLength(double length) {
  if (!(length > 0) || !std::isfinite(length)) return 1;
  double power = std::pow(10.0, std::floor(std::log10(length)));
  for (double step : {5.0, 2.0, 1.0})
    if (step * power <= length * (1 + 1e-12)) return step * power;
  return power;
}

namespace {

/// appendPositionText for a value that, scaled by 10^decimals, lies clearly
/// away from a half: the scaled value rounded, its error taken back by fma,
/// gives the digits that printf gives. False (nothing written) for any
/// other value, which the exact way takes.
bool appendNearPosition(std::string* out, double value, int decimals) {
  static const double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  if (decimals < 0 || decimals > 8 || !(std::fabs(value) < 1e9)) return false;
  double scale = kScales[decimals];
  double scaled = value * scale;
  if (!(std::fabs(scaled) < 4e15)) return false;  // whole numbers stay exact below 2^52
  double whole = std::nearbyint(scaled);
  double rest = (scaled - whole) + std::fma(value, scale, -scaled);
  if (std::fabs(std::fabs(rest) - 0.5) < 1e-6) return false;
  // The rounded product may lie on the other side of a half.
  if (rest > 0.5) whole += 1;
  if (rest < -0.5) whole -= 1;
  int64_t n = static_cast<int64_t>(whole);
  uint64_t digits = static_cast<uint64_t>(n < 0 ? -n : n);
  uint64_t units = static_cast<uint64_t>(scale);
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, digits / units).ptr;
  uint64_t fraction = digits % units;
  if (fraction != 0) {
    *end++ = '.';
    for (int i = decimals - 1; i >= 0; --i) {
      end[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    end += decimals;
    while (end[-1] == '0') --end;
  }
  if (n < 0) out->push_back('-');
  out->append(text, static_cast<size_t>(end - text));
  return true;
}

}  // namespace

void appendPositionText(std::string* out, double value, int decimals) {
  if (appendNearPosition(out, value, decimals)) return;
  // to_chars writes what printf's "%.*f" writes.
  char text[400];
  std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    r.ptr = text + std::strlen(text);
  }
  std::string_view t(text, static_cast<size_t>(r.ptr - text));
  if (t.find('.') != std::string_view::npos) {
    while (t.back() == '0') t.remove_suffix(1);
    if (t.back() == '.') t.remove_suffix(1);
  }
  if (t == "-0") t = "0";
  out->append(t);
}

std::string positionText(double value, int decimals) {
  std::string text;
  appendPositionText(&text, value, decimals);
  return text;
}
