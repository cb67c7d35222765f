/*
 * Surveys the job first, because the picture's scale must be known before the first point is
 * drawn, then writes head, points and tail to a temporary file. Only a picture that was written
 * and closed without an error gets OUT's name. Each failure is told and returns 1, and the
 * temporary file goes when `output` is destroyed.
 */
#include "job/plot_job.h"

#include "job/job_source.h"
#include "job/output_file.h"
#include "job/svg_plot.h"
#include "platform/append_file.h"

int runPlot(const JobOptions& options, JobContext& ctx) {
  JobReport& report = ctx.report;
  std::string err;
  if (!OutputFile::mayWrite(options.in, options.out, options.force, &err)) {
    report.tell("linkjob: " + err);
    return 1;
  }
  JobSource source;
  JobSurvey survey;
  if (!source.open(options.in) || !surveyJob(source, &survey)) {
    report.tell("linkjob: cannot read " + options.in + ": " + source.error());
    return 1;
  }
  // Any other value, "number" included, gives the point numbers.
  SvgPlot::Labels labels = options.labels == "both"          ? SvgPlot::Labels::Both
                           : options.labels == "description" ? SvgPlot::Labels::Description
                                                             : SvgPlot::Labels::Number;
  SvgPlot plot(survey, labels, options.in);
  // Declared before `file` and so destroyed after it: the temporary file is deleted only when the
  // AppendFile is gone.
  OutputFile output(options.out);
  AppendFile file;
  bool ok = file.create(output.temporaryName()) && file.append(plot.head());
  JobItem item;
  // A failed append ends the loop through `ok`; items that are not points are passed over.
  while (ok && source.next(&item))
    if (item.type == JobItem::Point) ok = file.append(plot.point(item.point));
  // The loop can also end because reading failed, so this is asked before the tail could make a
  // cut picture look whole.
  if (!source.error().empty()) {
    report.tell("linkjob: cannot read " + options.in + ": " + source.error());
    return 1;
  }
  ok = ok && file.append(plot.tail()) && file.close();
  if (!ok) {
    report.tell("linkjob: cannot write " + options.out + ": " + file.error());
    return 1;
  }
  if (!output.commit(&err)) {
    report.tell("linkjob: " + err);
    return 1;
  }
  std::string line = std::to_string(survey.points) + (survey.points == 1 ? " point" : " points") +
                     " drawn in " + options.out;
  if (plot.labelsLeftOut() > 0)
    line +=
        ", " + std::to_string(plot.labelsLeftOut()) + " labels left out where they would overlap";
  report.out(line + ".");
  return 0;
}
