#ifndef JOB_CONVERT_JOB_H_
#define JOB_CONVERT_JOB_H_

#include "job/job_context.h"
#include "job/job_options.h"

/// linkjob convert: writes the points of options.in to options.out in the
/// format options.to. Every line that is not a point, every point stored
/// again (the first is kept) and every value the format cannot hold as it
/// is are told; the last line says what was written. Returns the exit
/// status: 0 when every point went over unchanged, 1 when something was told
/// or the conversion failed (OUT is then as it was).
int runConvert(const JobOptions& options, JobContext& ctx);

#endif  // JOB_CONVERT_JOB_H_
