#ifndef COORDXFER_SEND_POINTS_H_
#define COORDXFER_SEND_POINTS_H_

#include <cstdint>

struct CoordinateJob;
struct ProgramContext;

/// One send pass: the points first..last of the PC file go to the HP-71,
/// each value after a request line and the pacing pause, then "?". False
/// when the PC file could not be read to the pass's end (the HP-71 has
/// still been given its end marker, and the operator has been told).
bool sendPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint, int32_t lastPoint);

#endif  // COORDXFER_SEND_POINTS_H_
