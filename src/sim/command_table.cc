/*
 * Turns a command name into the object that carries out its dialogue, which the caller then owns.
 * Names are compared as text, not as numbers, so "01" is not "1".
 */
#include "sim/connect_command.h"
#include "sim/point_stream_command.h"
#include "sim/point_upload_command.h"
#include "sim/select_coord_command.h"
#include "sim/select_text_command.h"
#include "sim/text_stream_command.h"
#include "sim/text_upload_command.h"
#include "sim/zeb_command.h"

// Command "7" ends ZEB itself and is handled by the simulator.
std::unique_ptr<ZebCommand> makeZebCommand(const std::string& name) {
  if (name == "1") return makeConnectCommand();
  if (name == "2") return makeSelectTextCommand();
  if (name == "3") return makeTextStreamCommand();
  if (name == "4") return makeSelectCoordCommand();
  if (name == "5") return makePointUploadCommand();
  if (name == "6") return makePointStreamCommand();
  if (name == "9") return makeFigureStreamCommand();
  if (name == "10") return makeFigureUploadCommand();
  if (name == "8") return makeTextUploadCommand();
  // Any other name gives null, "7" included, so the caller must test the result before using it.
  return nullptr;
}
