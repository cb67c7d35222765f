#ifndef JOB_JOB_CONTEXT_H_
#define JOB_JOB_CONTEXT_H_

#include "job/job_report.h"
#include "platform/clock.h"

/// What every linkjob command works with: where its words go and the clock
/// that dates what it writes.
struct JobContext {
  JobReport& report;
  Clock& clock;
};

#endif  // JOB_JOB_CONTEXT_H_
