#include "job/drawing_numbers.h"

#include <cmath>
#include <cstdio>

double roundLength(double length) {
  if (!(length > 0) || !std::isfinite(length)) return 1;
  double power = std::pow(10.0, std::floor(std::log10(length)));
  for (double step : {5.0, 2.0, 1.0})
    if (step * power <= length * (1 + 1e-12)) return step * power;
  return power;
}

std::string positionText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string t = text;
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  if (t == "-0") t = "0";
  return t;
}
