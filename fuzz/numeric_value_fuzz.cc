// The numeric value reader and everything that turns its values into text.

#include <cmath>
#include <cstdint>
#include <string>

#include "base/number_text.h"
#include "coordxfer/listing_field.h"
#include "coordxfer/transfer_listing.h"
#include "fixedfile/coordinate_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  double v = numericValue(text);
  int32_t n = int32Value(text);
  int16Value(text);

  FieldText north = formatCoordinate(v);
  FieldText elevation = formatElevation(v);
  if (north.text.size() != 18 || elevation.text.size() != 12) __builtin_trap();
  // A value kept as it is must read back from its text to within the rounding.
  if (north.value == v && std::fabs(numericValue(north.text) - v) > 2e-8) __builtin_trap();
  if (elevation.value == v && std::fabs(numericValue(elevation.text) - v) > 1e-5) __builtin_trap();
  listingField(v, 8, 4);
  listingField(v, 5, 2);
  listingPointLine(n, v, v, v, text, -999999);
  return 0;
}
