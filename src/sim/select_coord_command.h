#ifndef SIM_SELECT_COORD_COMMAND_H_
#define SIM_SELECT_COORD_COMMAND_H_

#include <memory>

#include "sim/zeb_command.h"

/// Command "4", choosing the coordinate file that "5", "6", "9" and "10" work
/// on: "FILE NAME?", then the name as the PC has it (blanks and all; it is
/// looked up unchanged). A coordinate file of that name becomes current; any
/// other name leaves none current. The reply is the four status lines of
/// "1": the current file ("?" = none), its count, its width (0 and 0 for
/// none) and the current text file.
std::unique_ptr<ZebCommand> makeSelectCoordCommand();

#endif  // SIM_SELECT_COORD_COMMAND_H_
