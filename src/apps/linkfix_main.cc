// linkfix: transfers with coordinates kept in fixed-record files.

#include "apps/app_main.h"
#include "coordxfer/fixed_job_file.h"

int main(int argc, char** argv) { return appMain(argc, argv, "linkfix", runFixedCoordinateJob); }
