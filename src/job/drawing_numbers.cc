#include "job/drawing_numbers.h"

#include <charconv>
#include <cmath>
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

std::string positionText(double value, int decimals) {
  // to_chars writes what printf's "%.*f" writes, without its cost.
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
  return std::string(t);
}
