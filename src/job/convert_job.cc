/*
 * Converts one job file into another format in a single pass over its points. The checks and the
 * plan come first: the plan gathers the options, what opening the source revealed, the clock's
 * time and, where wanted, a survey of the job. Each point then goes from the source through the
 * duplicate check to the writer, which fills a temporary file. Only after the source has ended
 * without an error and the writer has finished is that file committed as the output. What is told
 * along the way decides between status 0 and 1.
 */
#include "job/convert_job.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "job/first_lines.h"
#include "job/job_formats.h"
#include "job/job_numbers.h"
#include "job/job_source.h"
#include "job/output_file.h"
#include "job/point_number_set.h"

namespace {

/// "2026-12-31" and "04:05:06".
void dateAndTime(const LocalTime& t, std::string* date, std::string* time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  *date = text;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  *time = text;
}

/// What a pass wrote, for the last line.
struct Written {
  // While points is 0, lowest and highest mean nothing; the first point written sets both.
  int64_t points = 0;
  int32_t lowest = 0;
  int32_t highest = 0;
};

std::string summaryLine(const Written& w, const std::string& out) {
  if (w.points == 0) return "No points written to " + out + ".";
  if (w.points == 1) return "1 point, " + std::to_string(w.lowest) + ", written to " + out + ".";
  return std::to_string(w.points) + " points, " + std::to_string(w.lowest) + " to " +
         std::to_string(w.highest) + ", written to " + out + ".";
}

}  // namespace

int runConvert(const JobOptions& options, JobContext& ctx) {
  JobReport& report = ctx.report;
  std::string err;
  // This comes before the input is opened or a temporary file is made, so a refused output name
  // costs nothing.
  if (!OutputFile::mayWrite(options.in, options.out, options.force, &err)) {
    report.tell("linkjob: " + err);
    return 1;
  }
  JobPlan plan;
  plan.layout = options.layout;
  std::unique_ptr<JobWriter> writer = makeJobWriter(options.to);
  // A layout without descriptions says so before the first point, when the
  // job holds any.
  bool survey = writer->needsSurvey() || plan.layout.find('D') == std::string::npos;
  JobSource source;
  if (!source.open(options.in) || (survey && !surveyJob(source, &plan.survey))) {
    report.tell("linkjob: cannot read " + options.in + ": " + source.error());
    return 1;
  }
  // The kind is asked for only after open has succeeded, and the writer needs both answers in
  // create.
  plan.figures = source.kind() == JobKind::FixedFigures;
  plan.fromCsv = source.kind() == JobKind::Csv;
  plan.width = options.width;
  plan.separator = options.separator;
  plan.header = options.header;
  plan.units = options.units;
  plan.sourceName = options.in;
  dateAndTime(ctx.clock.now(), &plan.date, &plan.time);

  bool told = false;
  auto tell = [&](int64_t line, const std::string& what) {
    report.tell("linkjob: " + options.in + ":" + std::to_string(line) + ": " + what);
    told = true;
  };
  // A layout fault does not stop the conversion, but it makes the status 1. The note about
  // descriptions below leaves `told` alone, so leaving them out by choice of layout still ends
  // with 0.
  if (!source.layoutFault().empty()) {
    report.tell("linkjob: " + options.in + ": " + source.layoutFault());
    told = true;
  }
  if (plan.layout.find('D') == std::string::npos && plan.survey.longestDescription > 0)
    report.tell("linkjob: layout " + plan.layout + " has no descriptions: they are not written");

  OutputFile output(options.out);
  if (!writer->create(output.temporaryName(), plan)) {
    report.tell("linkjob: cannot write " + options.out + ": " + writer->error());
    return 1;
  }
  PointNumberSet seen;
  FirstLines firstLines(options.in);
  Written written;
  JobItem item;
  WriteNotes notes;
  while (source.next(&item)) {
    const JobPoint& p = item.point;
    if (item.type == JobItem::EmptyRecord) continue;
    if (item.type == JobItem::NotAPoint) {
      tell(p.line, "not a point: " + item.why + "; the line is left out");
      continue;
    }
    // The set answers only whether a number is new; the line it was first on is looked up in the
    // input when a repeat has to be told.
    if (!seen.add(p.number)) {
      int64_t firstLine = 0;
      if (!firstLines.lineOf(p.number, &firstLine)) {
        report.tell("linkjob: cannot read " + options.in + ": " + firstLines.error() + "; " +
                    options.out + " is not written");
        return 1;
      }
      tell(p.line, "point " + std::to_string(p.number) + " is stored again (first on line " +
                       std::to_string(firstLine) + "): the first is kept, this one left out");
      continue;
    }
    // The same notes serve every point, so what the previous one left in them has to go first.
    notes.changes.clear();
    notes.leftOut = false;
    char digits[16];
    std::string_view number(
        digits,
        static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, p.number).ptr - digits));
    // Equal text settles the usual case without parsing. Otherwise the values decide: 12.4 read as
    // point 12 is told, while another spelling of the same number is not.
    if (p.texts.number != number && !sameNumber(p.texts.number, std::string(number)))
      notes.changes.push_back("the point number " + p.texts.number + " is written as " +
                              std::to_string(p.number));
    if (!writer->write(p, &notes)) break;
    for (const std::string& change : notes.changes)
      tell(p.line, "point " + std::to_string(p.number) + ": " + change);
    if (notes.leftOut) continue;
    // A point the writer left out counts neither in the total nor in the range. With 7 and then 8
    // written, 7 sets both ends and 8 moves only the highest.
    if (written.points == 0 || p.number < written.lowest) written.lowest = p.number;
    if (written.points == 0 || p.number > written.highest) written.highest = p.number;
    ++written.points;
  }
  // The loop ends the same way at the end of the input and at a read error, so the error has to be
  // asked for before the output is finished.
  if (!source.error().empty()) {
    report.tell("linkjob: cannot read " + options.in + ": " + source.error() + "; " + options.out +
                " is not written");
    return 1;
  }
  // This also reports a write that broke off the loop: CsvWriter, for one, keeps its error and
  // refuses to finish.
  if (!writer->finish()) {
    report.tell("linkjob: cannot write " + options.out + ": " + writer->error());
    return 1;
  }
  if (!output.commit(&err)) {
    report.tell("linkjob: " + err);
    return 1;
  }
  report.out(summaryLine(written, options.out));
  return told ? 1 : 0;
}
