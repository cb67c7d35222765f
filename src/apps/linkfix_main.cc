// linkfix: transfers with coordinates kept in fixed-record files.

#include "apps/app_main.h"
#include "coordxfer/fixed_job_file.h"
#include "textxfer/receive_text_file.h"
#include "textxfer/send_text_file.h"

int main(int argc, char** argv) {
  AppKind kind;
  kind.name = "linkfix";
  kind.transfers.runCoordinateJob = runFixedCoordinateJob;
  kind.transfers.sendTextFile = sendTextFile;
  kind.transfers.receiveTextFile = receiveTextFile;
  return appMain(argc, argv, kind);
}
