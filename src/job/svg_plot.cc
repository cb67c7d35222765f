/*
 * Turns a surveyed job into SVG text. PlotFrame::forSurvey() derives scale and origin from the
 * extent, and its x() and y() then map coordinates to pixels. The three parts must be joined in
 * order: head() opens the group of points, point() adds to it and tail() closes it. point() asks
 * LabelSpace for room for its label and counts the refusals, so tail() gives the right count only
 * after the last point.
 */
#include "job/svg_plot.h"

#include <algorithm>
#include <cmath>

#include "job/drawing_numbers.h"
#include "job/landxml_writer.h"

namespace {

// The top margin holds the title and the north arrow, the bottom one the tick texts and the scale
// bar.
const double kMarginLeft = 100, kMarginRight = 130, kMarginTop = 70, kMarginBottom = 80;
/// The largest and the smallest side of the drawing area, in pixels.
const double kMostArea = 900, kLeastArea = 240;
const double kFontSize = 11;
/// The width of a character of the labels' font, about.
const double kCharWidth = 0.62 * kFontSize;

/// A text for an SVG element's content.
std::string svgText(const std::string& text) {
  // xmlAttribute() puts the text in double quotes, which are cut off again; its references are
  // just as valid in an element's content.
  std::string quoted = xmlAttribute(text);
  return quoted.substr(1, quoted.size() - 2);
}

std::string pointsText(int64_t count) {
  return std::to_string(count) + (count == 1 ? " point" : " points");
}

std::string px(double value) { return positionText(value, 2); }

/// Decimals enough to tell apart ticks `step` apart.
int decimalsFor(double step) {
  // A step of 0.05 gives 1.3, rounded up to 2 decimals. The 1e-9 keeps a rounding error in the
  // logarithm from adding a decimal to a step such as 0.01.
  return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

}  // namespace

PlotFrame PlotFrame::forSurvey(const JobSurvey& s) {
  PlotFrame f;
  double dx = s.east.high - s.east.low;
  double dy = s.north.high - s.north.low;
  double centreEast = (s.east.high + s.east.low) / 2;
  double centreNorth = (s.north.high + s.north.low) / 2;
  if (!(dx > 0) && !(dy > 0)) dx = dy = 10;  // one point: 10 units around it
  // A little room around the outermost points.
  double spanX = dx * 1.08, spanY = dy * 1.08;
  // The smaller scale lets both axes fit. An axis without extent gives infinity and leaves the
  // choice to the other; both cannot, since dx and dy were set to 10 above. An extent of 50 east
  // by 100 north spans 54 by 108, so the scale is 900 / 108 = 8.33 and the area 450 by 900 pixels.
  f.scale =
      std::min(spanX > 0 ? kMostArea / spanX : INFINITY, spanY > 0 ? kMostArea / spanY : INFINITY);
  // A short side is widened to the least size without touching the scale, so a line of points gets
  // empty room beside it.
  f.areaWidth = std::max(spanX * f.scale, kLeastArea);
  f.areaHeight = std::max(spanY * f.scale, kLeastArea);
  f.left = kMarginLeft;
  f.top = kMarginTop;
  f.width = kMarginLeft + f.areaWidth + kMarginRight;
  f.height = kMarginTop + f.areaHeight + kMarginBottom;
  // Measured from the centre, not from the lowest coordinate, so that a widened area still has the
  // points in its middle. For east 3000 to 3050 at scale 8.33 this is 3025 - 27 = 2998.
  f.west = centreEast - f.areaWidth / 2 / f.scale;
  f.north = centreNorth + f.areaHeight / 2 / f.scale;
  return f;
}

bool LabelSpace::take(double x0, double y0, double x1, double y1) {
  // floor() and not a bare cast, which would put -10 and 10 into the same cell 0; -10 belongs to
  // cell -1.
  int64_t cx0 = static_cast<int64_t>(std::floor(x0 / kCell));
  int64_t cx1 = static_cast<int64_t>(std::floor(x1 / kCell));
  int64_t cy0 = static_cast<int64_t>(std::floor(y0 / kCell));
  int64_t cy1 = static_cast<int64_t>(std::floor(y1 / kCell));
  // The column fills the upper 32 bits and the row the lower; the mask keeps the sign bits of a
  // negative row out of the column.
  auto key = [](int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); };
  for (int64_t cx = cx0; cx <= cx1; ++cx) {
    for (int64_t cy = cy0; cy <= cy1; ++cy) {
      auto found = cells_.find(key(cx, cy));
      if (found == cells_.end()) continue;
      for (size_t i : found->second) {
        const Box& b = boxes_[i];
        // The comparisons are strict, so boxes that share only an edge both fit.
        if (x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1) return false;
      }
    }
  }
  // Stored only after every cell has been checked, so a refused box does not block later ones.
  boxes_.push_back({x0, y0, x1, y1});
  // The box is entered in each cell it touches. Two boxes that overlap share at least one cell,
  // which is why the search above needs only the new box's own cells.
  for (int64_t cx = cx0; cx <= cx1; ++cx)
    for (int64_t cy = cy0; cy <= cy1; ++cy) cells_[key(cx, cy)].push_back(boxes_.size() - 1);
  return true;
}

SvgPlot::SvgPlot(const JobSurvey& survey, Labels labels, std::string name)
    : survey_(survey),
      labels_(labels),
      name_(std::move(name)),
      frame_(PlotFrame::forSurvey(survey)) {}

std::string SvgPlot::head() const {
  const PlotFrame& f = frame_;
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      px(f.width) + "\" height=\"" + px(f.height) + "\" viewBox=\"0 0 " + px(f.width) + " " +
      px(f.height) + "\" font-family=\"sans-serif\" font-size=\"" + px(kFontSize) +
      "\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  // The frame with its ticks: one step on both axes, a round length.
  double right = f.left + f.areaWidth, bottom = f.top + f.areaHeight;
  s += "<rect id=\"frame\" x=\"" + px(f.left) + "\" y=\"" + px(f.top) + "\" width=\"" +
       px(f.areaWidth) + "\" height=\"" + px(f.areaHeight) +
       "\" fill=\"none\" stroke=\"#888\"/>\n<g id=\"ticks\" stroke=\"#888\">\n";
  // A quarter of the shorter side in job units: 450 pixels at scale 8.33 give 13.5 before
  // rounding.
  double step = roundLength(std::min(f.areaWidth, f.areaHeight) / f.scale / 4);
  int decimals = decimalsFor(step);
  // The texts are gathered apart because they go into a group of their own, where they do not
  // inherit the stroke of the tick lines.
  std::string tickTexts;
  // The first multiple of the step inside the area: from 2998 with step 10 this is 3000.
  double east0 = std::ceil(f.west / step) * step;
  // The 1e-6 pixels keep a tick that lies on the right edge when the repeated addition has carried
  // it slightly past.
  for (double e = east0; f.x(e) <= right + 1e-6; e += step) {
    double x = f.x(e);
    s += "<line x1=\"" + px(x) + "\" y1=\"" + px(bottom) + "\" x2=\"" + px(x) + "\" y2=\"" +
         px(bottom + 6) + "\"/>\n";
    tickTexts += "<text x=\"" + px(x) + "\" y=\"" + px(bottom + 19) + "\" text-anchor=\"middle\">" +
                 positionText(e, decimals) + "</text>\n";
  }
  double south = f.north - f.areaHeight / f.scale;
  // y() falls as the northing grows, so the ticks climb from the bottom until they pass the top
  // edge.
  for (double n = std::ceil(south / step) * step; f.y(n) >= f.top - 1e-6; n += step) {
    double y = f.y(n);
    s += "<line x1=\"" + px(f.left - 6) + "\" y1=\"" + px(y) + "\" x2=\"" + px(f.left) +
         "\" y2=\"" + px(y) + "\"/>\n";
    tickTexts += "<text x=\"" + px(f.left - 9) + "\" y=\"" + px(y + 4) + "\" text-anchor=\"end\">" +
                 positionText(n, decimals) + "</text>\n";
  }
  s += "</g>\n<g id=\"tick-texts\" fill=\"#444\">\n" + tickTexts + "</g>\n";
  // The scale bar below the frame, about a quarter of its width.
  double length = roundLength(f.areaWidth / f.scale / 4);
  double barEnd = f.left + length * f.scale, barY = bottom + 50;
  s += "<g id=\"scale-bar\">\n<rect x=\"" + px(f.left) + "\" y=\"" + px(barY - 4) + "\" width=\"" +
       px(length * f.scale) + "\" height=\"4\" fill=\"#000\"/>\n<text x=\"" + px(f.left) +
       "\" y=\"" + px(barY + 14) + "\" text-anchor=\"middle\">0</text>\n<text x=\"" + px(barEnd) +
       "\" y=\"" + px(barY + 14) + "\" text-anchor=\"middle\">" + positionText(length) +
       "</text>\n</g>\n";
  // The north arrow, right above the frame.
  double ax = right - 12, ay = f.top - 50;
  s += "<g id=\"north-arrow\">\n<path d=\"M " + px(ax) + " " + px(ay) + " L " + px(ax + 7) + " " +
       px(ay + 30) + " L " + px(ax) + " " + px(ay + 23) + " L " + px(ax - 7) + " " + px(ay + 30) +
       " Z\" fill=\"#000\"/>\n<text x=\"" + px(ax - 12) + "\" y=\"" + px(ay + 14) +
       "\" text-anchor=\"end\" font-weight=\"bold\">N</text>\n</g>\n";
  s += "<g id=\"points\">\n";
  return s;
}

std::string SvgPlot::point(const JobPoint& p) {
  double x = frame_.x(p.east), y = frame_.y(p.north);
  std::string s = "<circle cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" r=\"3\"" +
                  (p.hasElevation ? " fill=\"#000\"" : " fill=\"#fff\" stroke=\"#c00\"") + "/>";
  std::string label;
  // Number and Both start with the number, Description and Both add the description. With
  // Description alone and no text the label stays empty and takes no room.
  if (labels_ != Labels::Description) label = std::to_string(p.number);
  if (labels_ != Labels::Number && !p.texts.description.empty())
    label += (label.empty() ? "" : " ") + p.texts.description;
  if (!label.empty()) {
    // An estimate from the length in bytes: "3 IRON PIN" has 10, so 68.2 pixels.
    double x0 = x + 5, width = kCharWidth * static_cast<double>(label.size());
    // Whoever comes first keeps the room, so the order of the points decides which labels are left
    // out. Only labels are compared; the marks take no room.
    if (space_.take(x0, y - 8, x0 + width, y + 5)) {
      s += "<text x=\"" + px(x0) + "\" y=\"" + px(y + 4) + "\">" + svgText(label) + "</text>";
    } else {
      ++leftOut_;
    }
  }
  return s + "\n";
}

std::string SvgPlot::tail() const {
  std::string extent = "north " + survey_.north.text() + ", east " + survey_.east.text();
  // Without any elevation in the job there is no range to show.
  if (survey_.elevation.any) extent += ", elevation " + survey_.elevation.text();
  std::string second = extent;
  if (leftOut_ > 0)
    second += "; " + std::to_string(leftOut_) +
              (leftOut_ == 1 ? " label left out" : " labels left out") + " where it would overlap";
  return "</g>\n<g id=\"title\">\n<text x=\"" + px(frame_.left) +
         "\" y=\"24\" font-size=\"15\" font-weight=\"bold\">" +
         svgText(name_ + ": " + pointsText(survey_.points)) + "</text>\n<text x=\"" +
         px(frame_.left) + "\" y=\"44\">" + svgText(second) + "</text>\n</g>\n</svg>\n";
}
