#ifndef COORDXFER_POINT_CHECK_H_
#define COORDXFER_POINT_CHECK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/point_texts.h"

/// One value of a point that the HP-71 holds otherwise than it was sent.
struct FieldDifference {
  std::string field;  ///< "north", "east", "elevation", "description"
  std::string onHp71;
  std::string sent;
};

/// Compares a point as it went out (the texts after preparePointForLink)
/// with the same point read back from the HP-71 (its lines as they came).
/// The HP-71 is trusted to keep north, east and elevation as numbers: they
/// compare at the precision of the reading (matchesAtReadingPrecision). The
/// no-elevation value compares as itself: an elevation sent as "-999999" or
/// empty must come back as -999999, and no other one may. The description,
/// compared only `withDescription`, must come back as it went out, trailing
/// blanks aside.
std::vector<FieldDifference> comparePoint(const PointTexts& sent, const PointTexts& reading,
                                          bool withDescription);

/// The line that tells one difference: "Point 7: north 5013.77 on the
/// HP-71, 5012.7700 sent."; a description stands in double quotes.
std::string differenceLine(int32_t number, const FieldDifference& difference);

/// Groups the lines of a point stream (number, north, east, elevation and,
/// `withDescription`, the description, up to "?") into points.
class StreamPoints {
 public:
  explicit StreamPoints(bool withDescription) : perPoint_(withDescription ? 5 : 4) {}
  /// Takes one line; true when it completed a point (point()).
  bool add(const std::string& line);
  const PointTexts& point() const { return point_; }
  /// Lines of a point not yet complete.
  bool partial() const { return index_ != 0; }

 private:
  int perPoint_;
  int index_ = 0;
  PointTexts point_;
};

/// The number a point line names, less `offset`, held in 32 bits.
int32_t streamNumber(const std::string& line, int32_t offset);

#endif  // COORDXFER_POINT_CHECK_H_
