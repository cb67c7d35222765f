#ifndef SIM_CONNECT_COMMAND_H_
#define SIM_CONNECT_COMMAND_H_

#include <memory>

#include "sim/zeb_command.h"

/// Command "1", the connect: four lines, the current coordinate file ("?" =
/// none), its count, its description width and the current text file.
std::unique_ptr<ZebCommand> makeConnectCommand();

/// Sends the four status lines of the current files. A current coordinate
/// file that is not in the store reports count 0 and width 0.
void sendFileStatus(ZebContext& zeb);

/// A number as the HP-71 prints it: a blank before a value of 0 or more.
std::string hp71Number(int64_t value);

#endif  // SIM_CONNECT_COMMAND_H_
