#ifndef COORDXFER_RECEIVE_POINTS_H_
#define COORDXFER_RECEIVE_POINTS_H_

#include <cstdint>

struct CoordinateJob;
struct ProgramContext;

/// One receive pass: asks the HP-71 for first..last and stores the points
/// it streams, up to the line "?". A point that cannot be stored is shown as
/// a line of its own and the stream goes on. False when the PC file could
/// not be brought up to date at the pass end (the operator has been told).
bool receivePoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint, int32_t lastPoint);

#endif  // COORDXFER_RECEIVE_POINTS_H_
