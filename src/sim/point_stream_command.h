#ifndef SIM_POINT_STREAM_COMMAND_H_
#define SIM_POINT_STREAM_COMMAND_H_

#include <memory>

#include "sim/zeb_command.h"

/// Command "6", points of the current coordinate file to the PC:
/// "FIRST POINT?", the first number; "LAST POINT?", the last number; then,
/// without waiting, each stored point in that range in increasing order as
/// the lines number ("12"), north, east, elevation ("-999999" = none) and,
/// when the file has a descriptor file, the description (cut to the width);
/// then "?". No current file, or an empty range, sends "?" alone.
std::unique_ptr<ZebCommand> makePointStreamCommand();

/// Command "9", the current file's figure to the PC: the same two questions,
/// whose answers are not used; then every figure point, number n going out as
/// count + n, as four lines without description; then "?".
std::unique_ptr<ZebCommand> makeFigureStreamCommand();

#endif  // SIM_POINT_STREAM_COMMAND_H_
