#ifndef SIM_SELECT_TEXT_COMMAND_H_
#define SIM_SELECT_TEXT_COMMAND_H_

#include <memory>

#include "sim/zeb_command.h"

/// Command "2", choosing the text file that "3" sends: a prompt line, then
/// the name; the reply is the name when the text file exists (it becomes
/// current), "?" when not (then no text file is current).
std::unique_ptr<ZebCommand> makeSelectTextCommand();

#endif  // SIM_SELECT_TEXT_COMMAND_H_
