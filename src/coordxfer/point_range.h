#ifndef COORDXFER_POINT_RANGE_H_
#define COORDXFER_POINT_RANGE_H_

struct CoordinateJob;
struct ProgramContext;

/// What choosePointRange settled.
enum class RangeResult {
  Transfer,  ///< firstPoint and lastPoint are set
  Skip,      ///< a later pass with an empty first point: nothing is moved
  EndJob,    ///< the job cannot go on; the operator has been told why
};

/// The first and last point of the current pass, with the bounds, defaults
/// and range messages of the prompts; a figure job takes them from the file.
/// A receive job sets its new file up in the first pass.
RangeResult choosePointRange(ProgramContext& ctx, CoordinateJob& job);

/// "Do you wish to transfer more? (Y/N)" until Y or N; sets passAnswer. A
/// figure job is not asked and answers "N".
void askTransferMore(ProgramContext& ctx, CoordinateJob& job);

#endif  // COORDXFER_POINT_RANGE_H_
