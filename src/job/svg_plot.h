#ifndef JOB_SVG_PLOT_H_
#define JOB_SVG_PLOT_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "job/job_point.h"
#include "job/job_survey.h"

/// Where the job's coordinates land on the picture: north up, one scale on
/// both axes, the extent centred in the drawing area. A job of one point,
/// or of points on one line, gets a drawing area of a readable size.
struct PlotFrame {
  /// The picture's size and the drawing area inside its margins, in pixels.
  double width = 0, height = 0;
  double left = 0, top = 0, areaWidth = 0, areaHeight = 0;
  /// The coordinates at the area's left and top edge, and pixels per unit.
  double west = 0, north = 0, scale = 1;

  static PlotFrame forSurvey(const JobSurvey& survey);
  double x(double east) const { return left + (east - west) * scale; }
  double y(double northing) const { return top + (north - northing) * scale; }
};

/// Label boxes placed so far, found through a grid of cells so that a check
/// costs the same for the first label and the 100,000th.
class LabelSpace {
 public:
  /// Takes the box when it overlaps no box taken before; false otherwise.
  bool take(double x0, double y0, double x1, double y1);

 private:
  struct Box {
    double x0, y0, x1, y1;
  };
  static constexpr double kCell = 64;
  std::vector<Box> boxes_;
  std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

/// The SVG picture of a job, written in pieces: the head (frame, ticks,
/// scale bar, north arrow), then one mark per point with its label where it
/// does not overlap another, then the title and the end.
class SvgPlot {
 public:
  enum class Labels { Number, Description, Both };
  SvgPlot(const JobSurvey& survey, Labels labels, std::string name);
  std::string head() const;
  /// The mark of one point and its label; a label that would overlap is
  /// left out and counted.
  std::string point(const JobPoint& p);
  /// The title (name, count, extent, labels left out) and the end.
  std::string tail() const;
  int64_t labelsLeftOut() const { return leftOut_; }
  const PlotFrame& frame() const { return frame_; }

 private:
  JobSurvey survey_;
  Labels labels_;
  std::string name_;
  PlotFrame frame_;
  LabelSpace space_;
  int64_t leftOut_ = 0;
};

#endif  // JOB_SVG_PLOT_H_
