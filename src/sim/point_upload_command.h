#ifndef SIM_POINT_UPLOAD_COMMAND_H_
#define SIM_POINT_UPLOAD_COMMAND_H_

#include <memory>

#include "sim/zeb_command.h"

/// Command "5", points from the PC into the current coordinate file. ZEB asks
/// for every value with a line of its own and takes the PC's next line as
/// the answer: "PT NUMBER?", "NORTH?", "EAST?", "ELEVATION?" and, when the
/// file has a descriptor file, "DESCRIPTION?". Then the point is stored
/// (replacing one of the same number, raising the count) and "PT NUMBER?"
/// comes again. The answer "?" to "PT NUMBER?" ends the command without a
/// reply.
///
/// Values are kept as sent, without surrounding blanks; an empty elevation
/// is none ("-999999"), a description is cut to the width. A point number
/// below 1, or any point when no coordinate file is current, is asked for
/// in full and then dropped.
std::unique_ptr<ZebCommand> makePointUploadCommand();

/// Command "10", the same for the current file's figure: four values a point,
/// no description. The figure sent replaces the old one as a whole; its
/// points keep the numbers they are sent with.
std::unique_ptr<ZebCommand> makeFigureUploadCommand();

#endif  // SIM_POINT_UPLOAD_COMMAND_H_
