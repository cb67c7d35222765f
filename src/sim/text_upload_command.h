#ifndef SIM_TEXT_UPLOAD_COMMAND_H_
#define SIM_TEXT_UPLOAD_COMMAND_H_

#include <memory>

#include "sim/zeb_command.h"

/// Command "8", a text file from the PC. Every line of the PC carries one
/// more CR after its CR LF; the data lines come without any line end.
///
///   "FILE NAME?"; the name:
///     "?"            cancel, no reply;
///     refused name   the error text, then "FILE NAME?" again;
///     existing file  "-"; the PC answers "+" (overwrite: "FILE SIZE?") or
///                    "-" (keep it: "FILE NAME?" again);
///     new file       "+".
///   The size: above the free memory "-" and the command ends; otherwise
///   the file is created empty (replacing the old one, and current) and
///   "NEXT LINE?" follows.
///   Each data line is stored, then "NEXT LINE?"; the end line "?" closes
///   the file without a reply.
std::unique_ptr<ZebCommand> makeTextUploadCommand();

#endif  // SIM_TEXT_UPLOAD_COMMAND_H_
