#ifndef JOB_JOB_POINT_H_
#define JOB_JOB_POINT_H_

#include <cstdint>
#include <string>

#include "base/point_texts.h"

/// One point of a job file as it is stored: the texts (a fixed-record field
/// without its blanks, a description without its trailing blanks; a
/// comma-separated field as written) and their values.
struct JobPoint {
  int32_t number = 0;
  PointTexts texts;
  double north = 0;
  double east = 0;
  /// Only when hasElevation: the stored value says "no elevation" otherwise.
  double elevation = 0;
  bool hasElevation = false;
  /// The north, east and elevation texts hold nothing but digits, a sign
  /// and a point (readPlainDecimal): no blank, separator, quote or line end.
  bool plainNumbers = false;
  /// The point's line in the file, from 1.
  int64_t line = 0;
};

#endif  // JOB_JOB_POINT_H_
