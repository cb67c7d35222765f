/*
 * Finds where a point read back from the HP-71 differs from the point sent, and words each
 * difference for the operator. StreamPoints gathers lines into the texts of a point,
 * comparePoint() sets two such points side by side, and differenceLine() makes a sentence of one
 * result. Only StreamPoints keeps state between calls.
 */
#include "coordxfer/point_check.h"

#include <algorithm>

#include "base/number_text.h"
#include "base/reading_match.h"

namespace {

// Text that is empty or all blanks gives "", so a blank description equals an empty one.
std::string withoutTrailingBlanks(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

/// An elevation the HP-71 keeps as none.
bool noElevationSent(const std::string& text) {
  return removeBlanks(text).empty() || isLinkNoElevation(text);
}

}  // namespace

std::vector<FieldDifference> comparePoint(const PointTexts& sent, const PointTexts& reading,
                                          bool withDescription) {
  std::vector<FieldDifference> differences;
  if (!matchesAtReadingPrecision(sent.north, reading.north))
    differences.push_back({"north", reading.north, sent.north});
  if (!matchesAtReadingPrecision(sent.east, reading.east))
    differences.push_back({"east", reading.east, sent.east});
  // Whether there is an elevation at all is settled before any comparison by precision, so
  // "-999998.5" sent and "-999999" read back differ however coarse the reading is.
  bool elevationMatches = noElevationSent(sent.elevation)
                              ? isLinkNoElevation(reading.elevation)
                              : !isLinkNoElevation(reading.elevation) &&
                                    matchesAtReadingPrecision(sent.elevation, reading.elevation);
  if (!elevationMatches) differences.push_back({"elevation", reading.elevation, sent.elevation});
  if (withDescription &&
      withoutTrailingBlanks(sent.description) != withoutTrailingBlanks(reading.description))
    differences.push_back({"description", reading.description, sent.description});
  return differences;
}

std::string differenceLine(int32_t number, const FieldDifference& difference) {
  // Quotes keep an empty description or a leading blank visible in the sentence.
  bool quote = difference.field == "description";
  auto shown = [quote](const std::string& text) { return quote ? "\"" + text + "\"" : text; };
  return "Point " + std::to_string(number) + ": " + difference.field + " " +
         shown(difference.onHp71) + " on the HP-71, " + shown(difference.sent) + " sent.";
}

// index_ wraps to 0 on the line that completes a point, which is also the state partial() tests.
// With four lines a point, the description slot is not reached and stays empty.
bool StreamPoints::add(const std::string& line) {
  std::string* fields[] = {&point_.number, &point_.north, &point_.east, &point_.elevation,
                           &point_.description};
  // Cleared only when the next point begins, so point() stays readable from the completing line
  // until the next add().
  if (index_ == 0) point_ = PointTexts{};
  *fields[index_] = line;
  index_ = (index_ + 1) % perPoint_;
  return index_ == 0;
}

// Subtracts in 64 bits and then clamps: the number -2147483648 less an offset of 1 stays
// -2147483648 instead of overflowing.
int32_t streamNumber(const std::string& line, int32_t offset) {
  int64_t n = static_cast<int64_t>(int32Value(line)) - offset;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}
