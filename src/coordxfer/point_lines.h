#ifndef COORDXFER_POINT_LINES_H_
#define COORDXFER_POINT_LINES_H_

#include <cstdint>
#include <string>

#include "coordxfer/job_file.h"

/// Turns the lines that the HP-71 streams in a receive pass into points:
/// the number, north, east and elevation lines and, where the HP-71 file has
/// descriptions, the description line.
class PointLines {
 public:
  /// `figureMode`: numbers count from the HP-71 file's last point
  /// `hp71Count` on, and an elevation is taken as it comes.
  /// `withDescription`: each point ends with a description line.
  PointLines(bool figureMode, int32_t hp71Count, bool withDescription);

  /// What one line did.
  enum Outcome {
    More,      ///< the point goes on
    Refused,   ///< the point's number lies beyond the 32-bit range; its
               ///< remaining lines are taken, but it never completes
    Complete,  ///< point() holds a whole point
  };
  Outcome add(const std::string& line);
  const ReceivedPoint& point() const { return point_; }

 private:
  bool figureMode_;
  int32_t hp71Count_;
  bool withDescription_;
  int index_ = 1;  ///< which line of its point the next line is, from 1
  bool refused_ = false;
  ReceivedPoint point_;
};

#endif  // COORDXFER_POINT_LINES_H_
