#ifndef COORDXFER_CHECK_POINTS_H_
#define COORDXFER_CHECK_POINTS_H_

#include <cstdint>

struct CoordinateJob;
struct ProgramContext;

/// After a send pass (--verify): reads the points first..last back from the
/// HP-71 with the receive's own command, compares each point that was sent
/// with what the HP-71 gives back (comparePoint) and adds the result below
/// the pass's summary (CheckReport). The PC file is read a second time
/// alongside, so that only a point at a time is held when the file lists
/// its points in increasing order; a file that does not holds the texts
/// of the points it sent for the check. The HP-71's files, the PC file and
/// the values later jobs start from stay as they were. ESC and the other
/// ends of a reply wait end the program as in every wait, with a reason
/// that says the check was cut short.
void checkSentPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint,
                     int32_t lastPoint);

/// After a receive pass (--verify): reads first..last a second time and
/// compares it, point by point, with the first reading as the PC file holds
/// it, read back alongside (a point at a time): each point of the second
/// reading must be the pass's next point and be held just as the file would
/// hold it. The second reading is neither stored, shown nor printed. Points
/// that differ are named, with the advice to receive them again: the PC
/// file keeps the first reading.
void checkReceivedPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint,
                         int32_t lastPoint);

#endif  // COORDXFER_CHECK_POINTS_H_
