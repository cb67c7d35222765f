/*
 * Parses the arguments and passes control to the one command they name, whose status becomes the
 * result. Arguments that cannot be parsed are told with a hint and end in 2 before any command
 * runs. Help and version texts go out through the report one line at a time.
 */
#include "job/linkjob.h"

#include "job/convert_job.h"
#include "job/job_info.h"
#include "job/job_options.h"
#include "job/plot_job.h"
#include "platform/program_output.h"

#ifndef LINK_VERSION
#define LINK_VERSION "0"
#endif

namespace {

/// Hands a text of several lines to the report's output, line by line.
void outLines(JobReport& report, const std::string& text) {
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    // A last line without a newline is still sent, while a newline at the very end adds no empty
    // line.
    if (end == std::string::npos) end = text.size();
    report.out(text.substr(from, end - from));
    from = end + 1;
  }
}

}  // namespace

int runLinkjob(const std::vector<std::string>& args, JobContext& ctx) {
  JobOptions options;
  std::string error;
  if (!parseJobOptions(args, &options, &error)) {
    ctx.report.tell("linkjob: " + error);
    ctx.report.tell("Try 'linkjob --help' for more information.");
    return 2;
  }
  switch (options.action) {
    case JobOptions::Help:
      outLines(ctx.report, jobHelpText());
      return 0;
    case JobOptions::Version:
      outLines(ctx.report, versionText("linkjob", LINK_VERSION));
      return 0;
    case JobOptions::Info:
      return runInfo(options.in, ctx.report);
    case JobOptions::Convert:
      return runConvert(options, ctx);
    case JobOptions::Plot:
      return runPlot(options, ctx);
  }
  return 2;
}
