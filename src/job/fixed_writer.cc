#include "job/fixed_writer.h"

#include <algorithm>

#include "base/one_line_text.h"
#include "fixedfile/coordinate_text.h"
#include "job/job_numbers.h"
#include "platform/fail.h"

namespace {

std::string removeFirstBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

/// One numeric field from its text into *field: right-justified in `size`
/// characters with `decimals` decimals and a comma, when the text fits as it
/// is and its value lies in the layout's range (`fits`); otherwise as
/// `format` stores the value, and told in *notes.
void fieldFromText(const std::string& name, const std::string& text, double value, int decimals,
                   size_t size, bool fits, FieldText (*format)(double), WriteNotes* notes,
                   std::string* field) {
  // The text at the layout's decimals goes in after the blanks that
  // right-justify it.
  field->assign(size, ' ');
  if (fits && appendWithDecimals(text, decimals, field) && field->size() <= 2 * size) {
    size_t length = field->size() - size;
    field->erase(0, length);
    field->push_back(',');
    return;
  }
  FieldText stored = format(value);
  std::string shown = removeFirstBlanks(stored.text);
  shown.pop_back();  // the comma
  notes->changes.push_back(name + " " + text + " does not fit the fixed-record layout: stored as " +
                           shown);
  *field = stored.text;
}

}  // namespace

bool FixedWriter::create(const std::string& path, const JobPlan& plan) {
  width_ = plan.width;
  if (plan.figures) {
    width_ = 10;
  } else if (width_ == 0) {
    width_ = static_cast<int>(std::clamp<size_t>(plan.survey.longestDescription, 10, 40));
  }
  int32_t first = std::clamp(plan.survey.lowest, 1, FixedRecordFile::kHighestFirstPoint);
  if (!file_.createForReceiving(path) || !file_.writeHeader(plan.figures, width_, first))
    return fail(&error_, file_.error());
  return true;
}

bool FixedWriter::write(const JobPoint& p, WriteNotes* notes) {
  if (!error_.empty()) return false;
  if (p.number > FixedRecordFile::kHighestPoint) {
    notes->changes.push_back("a fixed-record file holds point numbers up to " +
                             std::to_string(FixedRecordFile::kHighestPoint) +
                             ": the point is left out");
    notes->leftOut = true;
    return true;
  }
  fieldFromText("north", p.texts.north, p.north, 8, 17, p.north > -10000000 && p.north < 100000000,
                formatCoordinate, notes, &north_);
  fieldFromText("east", p.texts.east, p.east, 8, 17, p.east > -10000000 && p.east < 100000000,
                formatCoordinate, notes, &east_);
  if (p.hasElevation) {
    fieldFromText("elevation", p.texts.elevation, p.elevation, 5, 11, p.elevation < 100000,
                  formatElevation, notes, &elevation_);
  } else {
    elevation_ = "-9999.00000,";
  }
  if (p.north == 0 && p.east == 0)
    notes->changes.push_back(
        "north and east are 0: a fixed-record file reads the record as an empty one");
  std::string& description = description_;
  if (!holdsLineEnd(p.texts.description)) {
    description = p.texts.description;
  } else {
    description = lineEndsAsBlanks(p.texts.description);
    notes->changes.push_back("the line ends in the description are stored as blanks");
  }
  if (description.size() > static_cast<size_t>(width_)) {
    description.resize(static_cast<size_t>(width_));
    notes->changes.push_back("the description \"" + p.texts.description + "\" is cut to " +
                             std::to_string(width_) + " characters: \"" + description + "\"");
  }
  std::string err;
  if (!file_.fillGap(p.number, &err)) {
    if (!file_.error().empty()) return fail(&error_, file_.error());
    notes->changes.push_back(err);
    notes->leftOut = true;
    return true;
  }
  if (!file_.writeRecord(p.number, north_, east_, elevation_, description))
    return fail(&error_, file_.error());
  return true;
}

bool FixedWriter::finish() {
  if (!error_.empty()) return false;
  if (!file_.updateHeader() || !file_.close()) return fail(&error_, file_.error());
  return true;
}
