#ifndef JOB_LINKJOB_H_
#define JOB_LINKJOB_H_

#include <string>
#include <vector>

#include "job/job_context.h"

/// The whole of linkjob after the program name: the command line and the
/// command it names. Returns the exit status: 0, 1 when something was told
/// or failed, 2 for a usage error (told with a pointer to --help).
/// --help and --version go to the report's output.
int runLinkjob(const std::vector<std::string>& args, JobContext& ctx);

#endif  // JOB_LINKJOB_H_
