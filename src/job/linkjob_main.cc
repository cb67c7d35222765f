// linkjob: tells what a job file holds, converts it and draws it.

#include <cstdio>
#include <string>
#include <vector>

#include "job/job_report.h"
#include "job/linkjob.h"
#include "platform/machine.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  useBinaryStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  StdioJobReport report;
  SystemClock clock;
  JobContext ctx{report, clock};
  int status = runLinkjob(args, ctx);
  if (std::fflush(stdout) != 0 || !report.outputWhole()) {
    std::fputs("linkjob: cannot write the output\n", stderr);
    return 1;
  }
  return status;
}
