/*
 * Builds the drawing as pairs of a code line and a value line, collected in chunk_ and handed to
 * the file in pieces. create() must come first: it derives the text height from the survey's
 * extent and leaves the ENTITIES section open. write() adds a point and its labels to that
 * section, and finish() closes it and hands over what is left. A failure stays in error_, after
 * which write() and finish() refuse to go on.
 */
#include "job/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/one_line_text.h"
#include "job/drawing_numbers.h"
#include "platform/fail.h"

namespace {

/// The layers: name and colour number.
const struct {
  const char* name;
  const char* colour;
} kLayers[] = {
    {"POINTS", "7"},
    {"POINT_NUMBERS", "1"},
    {"DESCRIPTIONS", "3"},
    {"ELEVATIONS", "5"},
};

/// The longest text value of the R12 form.
const size_t kLongestText = 255;

}  // namespace

void DxfWriter::pair(int code, std::string_view value) {
  // A 32-bit int takes at most 11 characters, so to_chars has room enough here and its error code
  // needs no check.
  char digits[16];
  chunk_.append(digits, std::to_chars(digits, digits + sizeof digits, code).ptr);
  chunk_.append("\r\n", 2).append(value).append("\r\n", 2);
}

bool DxfWriter::create(const std::string& path, const JobPlan& plan) {
  const JobSurvey& s = plan.survey;
  double span = std::max(s.north.high - s.north.low, s.east.high - s.east.low);
  // A span of 1000 gives 1000 / 150 = 6.67, rounded down to a height of 5. Without a span, as with
  // a single point, the height is 1.
  height_ = span > 0 ? roundLength(span / 150) : 1;
  heightText_ = positionText(height_);
  if (!file_.create(path)) return fail(&error_, file_.error());
  chunk_.clear();
  pair(0, "SECTION");
  pair(2, "HEADER");
  pair(9, "$ACADVER");
  pair(1, "AC1009");
  // A job without points has no extent to state, so both variables are left out.
  if (s.points > 0) {
    pair(9, "$EXTMIN");
    pair(10, positionText(s.east.low));
    pair(20, positionText(s.north.low));
    pair(9, "$EXTMAX");
    pair(10, positionText(s.east.high));
    pair(20, positionText(s.north.high));
  }
  pair(0, "ENDSEC");
  pair(0, "SECTION");
  pair(2, "TABLES");
  pair(0, "TABLE");
  pair(2, "LAYER");
  pair(70, std::to_string(std::size(kLayers)));
  for (const auto& layer : kLayers) {
    pair(0, "LAYER");
    pair(2, layer.name);
    pair(70, "0");
    pair(62, layer.colour);
    pair(6, "CONTINUOUS");
  }
  pair(0, "ENDTAB");
  pair(0, "ENDSEC");
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  return true;
}

// The labels of a point share one east, so it comes as finished text; each has its own north,
// which is turned into text here.
void DxfWriter::text(std::string_view layer, std::string_view east, double north, const JobPoint& p,
                     std::string_view value) {
  chunk_.append("0\r\nTEXT\r\n8\r\n").append(layer).append("\r\n10\r\n").append(east);
  chunk_.append("\r\n20\r\n");
  appendPositionText(&chunk_, north);
  chunk_.append("\r\n", 2);
  if (p.hasElevation) chunk_.append("30\r\n").append(p.texts.elevation).append("\r\n", 2);
  chunk_.append("40\r\n").append(heightText_).append("\r\n1\r\n").append(value);
  chunk_.append("\r\n", 2);
}

bool DxfWriter::write(const JobPoint& p, WriteNotes* notes) {
  if (!error_.empty()) return false;
  chunk_.append("0\r\nPOINT\r\n8\r\nPOINTS\r\n10\r\n").append(p.texts.east);
  chunk_.append("\r\n20\r\n").append(p.texts.north).append("\r\n", 2);
  if (p.hasElevation) chunk_.append("30\r\n").append(p.texts.elevation).append("\r\n", 2);
  // The labels stand right of the mark: the number above the line, the
  // description below it, the elevation below that.
  x_.clear();
  // With a height of 2 the labels start 1 east of the point, and their norths lie 0.5 above, 2.5
  // below and 5.5 below it.
  appendPositionText(&x_, p.east + height_ * 0.5);
  char digits[16];
  text("POINT_NUMBERS", x_, p.north + height_ * 0.25, p,
       std::string_view(
           digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, p.number).ptr -
                                       digits)));
  std::string_view description = p.texts.description;
  if (holdsLineEnd(description)) {
    // The view needs a string that outlives this block, hence the member.
    description_ = lineEndsAsBlanks(p.texts.description);
    description = description_;
    notes->changes.push_back("the line ends in the description are written as blanks");
  }
  if (description.size() > kLongestText) {
    description = description.substr(0, kLongestText);
    notes->changes.push_back("the description is cut to the " + std::to_string(kLongestText) +
                             " characters a DXF text holds");
  }
  if (!description.empty()) text("DESCRIPTIONS", x_, p.north - height_ * 1.25, p, description);
  if (p.hasElevation) text("ELEVATIONS", x_, p.north - height_ * 2.75, p, p.texts.elevation);
  // Smaller amounts wait in chunk_ for the next points or for finish(), which keeps the calls to
  // the file few.
  if (chunk_.size() < kWriterPieceSize) return true;
  if (!file_.appendAtOnce(&chunk_)) return fail(&error_, file_.error());
  return true;
}

bool DxfWriter::finish() {
  if (!error_.empty()) return false;
  pair(0, "ENDSEC");
  pair(0, "EOF");
  if (!file_.append(chunk_) || !file_.close()) return fail(&error_, file_.error());
  return true;
}
