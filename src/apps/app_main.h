#ifndef APPS_APP_MAIN_H_
#define APPS_APP_MAIN_H_

#include <string>

#include "coordxfer/coord_file_memory.h"
#include "coordxfer/direction.h"
#include "program/program_context.h"

/// Runs one coordinate or figure job on a program's own kind of coordinate
/// file.
using CoordinateJobRunner = void (*)(ProgramContext& ctx, CoordFileMemory& memory,
                                     Direction direction, bool figureMode);

/// The whole program named `name`: the command line, the terminal, the
/// serial port, the start-up and the menu, whose coordinate and figure jobs
/// `runJob` runs. Returns the exit status: 0 after ESC, 128 + N after stop
/// signal N, 2 for a wrong option, 1 when the program cannot run.
int appMain(int argc, char** argv, const std::string& name, CoordinateJobRunner runJob);

#endif  // APPS_APP_MAIN_H_
