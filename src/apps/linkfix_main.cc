// linkfix: transfers with coordinates kept in fixed-record files.

#include "apps/app_main.h"
#include "coordxfer/coord_file_memory.h"
#include "coordxfer/fixed_job_file.h"
#include "textxfer/receive_text_file.h"
#include "textxfer/send_text_file.h"

int main(int argc, char** argv) {
  // What one coordinate or figure job leaves for the next, for the whole run.
  CoordFileMemory memory;
  auto job = [&memory](Direction direction, bool figureMode) {
    return [&memory, direction, figureMode](ProgramContext& ctx) {
      runFixedCoordinateJob(ctx, memory, direction, figureMode);
    };
  };
  AppKind kind;
  kind.name = "linkfix";
  kind.transfers.sendCoordinates = job(Direction::Send, false);
  kind.transfers.receiveCoordinates = job(Direction::Receive, false);
  kind.transfers.sendFigures = job(Direction::Send, true);
  kind.transfers.receiveFigures = job(Direction::Receive, true);
  kind.transfers.sendTextFile = sendTextFile;
  kind.transfers.receiveTextFile = receiveTextFile;
  return appMain(argc, argv, kind);
}
