#ifndef COORDXFER_COORDINATE_JOB_H_
#define COORDXFER_COORDINATE_JOB_H_

#include <cstdint>
#include <string>

#include "coordxfer/direction.h"

class JobFile;
class TransferListing;
struct CoordFileMemory;
struct ProgramContext;

/// The values of one coordinate or figure transfer, from the menu choice
/// until the menu is shown again. The file's first and last point live in
/// the program's CoordFileMemory, since they outlive the job.
struct CoordinateJob {
  Direction direction = Direction::Send;
  bool figureMode = false;
  /// As typed, upper-cased.
  std::string pcFileName;
  JobFile* pcFile = nullptr;
  CoordFileMemory* memory = nullptr;
  /// The listing of received points; printed only while `listing` is on.
  TransferListing* listingPrinter = nullptr;
  /// The description width of a fixed-record file.
  int descriptionWidth = 10;
  bool listing = false;
  /// The HP-71's description width as this job uses it (0 in a figure job).
  int16_t hp71DescWidth = 0;
  int32_t lowestPoint = 0;
  int32_t highestPoint = 0;
  std::string lowestText;
  std::string highestText;
  int32_t firstPoint = -1;
  int32_t lastPoint = -1;
  /// True until the first pass has moved points.
  bool firstPass = true;
  /// A pass has begun: the receive job's file is the operator's from then on.
  bool passBegun = false;
  /// The points stored in the PC file by this job's receive passes so far.
  int64_t pointsStored = 0;
  /// The repeat question's answer; "Y" before the first pass.
  std::string passAnswer;
};

/// Heading of every screen of the job's set-up.
std::string jobHeading(Direction direction);

/// Chooses the HP-71 coordinate file; false when the operator abandoned the job.
bool chooseHp71CoordFile(ProgramContext& ctx, CoordinateJob& job);

/// Chooses and opens (send) or creates (receive) the PC file; false when
/// the operator abandoned the job. Nothing is left open then.
bool choosePcCoordFile(ProgramContext& ctx, CoordinateJob& job);

/// One coordinate or figure transfer on the given kind of PC file: set-up,
/// passes, job end. ESC at a reply wait ends the program instead.
void runCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                      bool figureMode, JobFile& file);

#endif  // COORDXFER_COORDINATE_JOB_H_
