/*
 * Builds received points line by line, keeping a text and a value for each numeric field. In
 * PointLines::add(), index_ selects the field the line belongs to, and the last line of a point
 * sets it back to 1. All points share one object, so a completed point must be used before the
 * next add().
 */
#include "coordxfer/point_lines.h"

#include <algorithm>

#include "base/number_text.h"

namespace {

const double kLinkNoElevation = -999999;

/// The number of a received point; a figure job counts from the HP-71
/// file's last point on. False when the number lies beyond the 32-bit range.
bool pointNumber(const std::string& line, bool figureMode, int32_t hp71Count, int32_t* number) {
  int32_t received = 0;
  if (!roundToInt32(numericValue(line), &received)) return false;
  // Only the number as received can be refused; the difference is clamped instead. With hp71Count
  // 250, "251" gives point 1.
  int64_t n = received;
  if (figureMode) n -= hp71Count;
  *number = static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
  return true;
}

}  // namespace

PointLines::PointLines(bool figureMode, int32_t hp71Count, bool withDescription)
    : figureMode_(figureMode), hp71Count_(hp71Count), withDescription_(withDescription) {}

PointLines::Outcome PointLines::add(const std::string& line) {
  PointTexts& texts = point_.texts;
  PointValues& values = point_.values;
  const int at = index_;
  bool last = false;
  switch (at) {
    case 1:
      refused_ = !pointNumber(line, figureMode_, hp71Count_, &values.number);
      texts.number = std::to_string(values.number);  // as decimalText, without its blank
      break;
    case 2:
      values.north = numericValue(line);
      texts.north = line;
      break;
    case 3:
      values.east = numericValue(line);
      texts.east = line;
      break;
    case 4:
      values.elevation = numericValue(line);
      texts.elevation = line;
      // Text and value are replaced together so that they agree. The comparison is strict: -100
      // itself is kept.
      if (!figureMode_ && (values.elevation < -100 || values.elevation == 0)) {
        values.elevation = kLinkNoElevation;
        texts.elevation = "-999999";
      }
      last = !withDescription_;
      break;
    default:
      values.description = line == "\x1b" ? "" : line;
      texts.description = values.description;
      last = true;
      break;
  }
  // A refused point's lines advance the index too, so the next point's number line is still met at
  // 1.
  index_ = last ? 1 : at + 1;
  if (at == 1 && refused_) return Refused;
  return last && !refused_ ? Complete : More;
}
