// linkcsv: transfers with coordinates kept in comma-separated files.

#include "apps/app_main.h"
#include "coordxfer/csv_job_file.h"

int main(int argc, char** argv) { return appMain(argc, argv, "linkcsv", runCsvCoordinateJob); }
