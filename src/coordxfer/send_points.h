#ifndef COORDXFER_SEND_POINTS_H_
#define COORDXFER_SEND_POINTS_H_

#include <cstddef>
#include <cstdint>

#include "base/point_texts.h"

struct CoordinateJob;
struct ProgramContext;

/// What preparePointForLink had to change in a point's texts.
struct LinkChanges {
  bool lineEnds = false;  ///< a line end became a blank
  bool nuls = false;      ///< a NUL was left out
};

/// Makes a point read from the PC file ready for the link: every text fits
/// one line (each line end a blank, NULs left out), an elevation of -9999 or
/// less becomes the link's "-999999", and the description is cut to `width`
/// characters.
LinkChanges preparePointForLink(PointTexts* point, size_t width);

/// One send pass: the points first..last of the PC file go to the HP-71,
/// each value after a request line and the pacing pause, then "?". False
/// when the PC file could not be read to the pass's end (the HP-71 has
/// still been given its end marker, and the operator has been told). The
/// first point of the pass whose texts preparePointForLink changed is told
/// on the screen.
bool sendPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint, int32_t lastPoint);

#endif  // COORDXFER_SEND_POINTS_H_
