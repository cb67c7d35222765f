// linkcsv: transfers with coordinates kept in comma-separated files.

#include "apps/app_main.h"
#include "coordxfer/csv_job_file.h"
#include "textxfer/receive_text_file.h"
#include "textxfer/send_text_file.h"

int main(int argc, char** argv) {
  AppKind kind;
  kind.name = "linkcsv";
  kind.transfers.runCoordinateJob = runCsvCoordinateJob;
  kind.transfers.sendTextFile = sendTextFile;
  kind.transfers.receiveTextFile = receiveTextFile;
  return appMain(argc, argv, kind);
}
