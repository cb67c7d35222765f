#ifndef SIM_TEXT_STREAM_COMMAND_H_
#define SIM_TEXT_STREAM_COMMAND_H_

#include <memory>

#include "sim/zeb_command.h"

/// Command "3": the lines of the current text file, one after another
/// without waiting for the PC, then "?". No current file sends "?" alone.
std::unique_ptr<ZebCommand> makeTextStreamCommand();

#endif  // SIM_TEXT_STREAM_COMMAND_H_
