#ifndef JOB_PLOT_JOB_H_
#define JOB_PLOT_JOB_H_

#include "job/job_context.h"
#include "job/job_options.h"

/// linkjob plot: draws the points of options.in into the SVG picture
/// options.out (svg_plot.h). Returns the exit status: 0, or 1 when the
/// picture could not be made (told; OUT is then as it was).
int runPlot(const JobOptions& options, JobContext& ctx);

#endif  // JOB_PLOT_JOB_H_
