/*
 * Writes points as lines of separated fields in the order the layout gives. Lines collect in a
 * chunk that goes to the file when it is large enough, and finish writes the rest. Each point is
 * first tried on a quick path that copies texts unchanged; when a field holds a character that
 * needs care, the line is taken back and built again with quoting. The first error is kept, and
 * after it write and finish refuse to go on.
 */
#include "job/csv_writer.h"

#include <charconv>
#include <cstring>

#include "base/one_line_text.h"
#include "csvfile/csv_line.h"
#include "platform/fail.h"

namespace {

// Stands in for a missing elevation unless the job came from a CSV file, whose own text is kept.
const char kNoElevation[] = "-999999";

std::string headerName(char field) {
  switch (field) {
    case 'P':
      return "Point";
    case 'N':
      return "North";
    case 'E':
      return "East";
    case 'Z':
      return "Elevation";
    default:
      return "Description";
  }
}

}  // namespace

bool CsvWriter::create(const std::string& path, const JobPlan& plan) {
  layout_ = plan.layout;
  separator_ = plan.separator;
  for (bool& special : special_) special = false;
  // One table lookup per character replaces four comparisons. The cast keeps bytes above 127 from
  // becoming negative indexes.
  for (char c : {separator_, '"', '\r', '\n'}) special_[static_cast<unsigned char>(c)] = true;
  fromCsv_ = plan.fromCsv;
  if (!file_.create(path)) return fail(&error_, file_.error());
  chunk_.clear();
  if (plan.header) {
    std::string line;
    for (char field : layout_) {
      if (!line.empty()) line += separator_;
      line += headerName(field);
    }
    if (!file_.append(line + "\r\n")) return fail(&error_, file_.error());
  }
  return true;
}

bool CsvWriter::plainField(const std::string& text) const {
  for (char c : text)
    if (special_[static_cast<unsigned char>(c)]) return false;
  return true;
}

// Appends the whole line and returns true, or returns false with the chunk at its former length,
// so that writeLine can start over.
bool CsvWriter::writePlainLine(const JobPoint& p) {
  const std::string* texts[] = {&p.texts.north, &p.texts.east, &p.texts.elevation,
                                &p.texts.description};
  size_t at = chunk_.size();
  size_t room = layout_.size() + 2 + 16 + sizeof kNoElevation;
  for (const std::string* text : texts) room += text->size();
  chunk_.resize(at + room);
  char* out = &chunk_[at];
  bool first = true;
  for (char field : layout_) {
    if (!first) *out++ = separator_;
    first = false;
    const std::string* text = texts[3];
    switch (field) {
      case 'P':
        out = std::to_chars(out, out + 16, p.number).ptr;
        continue;
      case 'N':
        text = texts[0];
        break;
      case 'E':
        text = texts[1];
        break;
      case 'Z':
        if (!p.hasElevation && !fromCsv_) {
          for (const char* c = kNoElevation; *c; ++c) *out++ = *c;
          continue;
        }
        text = texts[2];
        break;
      default:
        break;
    }
    const char* from = text->data();
    const char* end = from + text->size();
    // A plain number holds none of the characters a field has to quote.
    if (p.plainNumbers && text != texts[3]) end = from;
    for (const char* c = from; c != end; ++c) {
      if (special_[static_cast<unsigned char>(*c)]) {
        // Fields already copied from this line are dropped too; otherwise writeLine would repeat
        // them.
        chunk_.resize(at);
        return false;
      }
    }
    // The length comes from the text and not from `end`, which equals `from` when the check was
    // skipped.
    std::memcpy(out, from, text->size());
    out += text->size();
  }
  *out++ = '\r';
  *out++ = '\n';
  // Cuts off the room that was not used.
  chunk_.resize(static_cast<size_t>(out - chunk_.data()));
  return true;
}

bool CsvWriter::write(const JobPoint& p, WriteNotes* notes) {
  if (!error_.empty()) return false;
  if (!writePlainLine(p)) writeLine(p, notes);
  if (chunk_.size() < kWriterPieceSize) return true;
  if (!file_.appendAtOnce(&chunk_)) return fail(&error_, file_.error());
  return true;
}

// Called only after writePlainLine has given up, so at least one field here needs quoting or holds
// a line end.
void CsvWriter::writeLine(const JobPoint& p, WriteNotes* notes) {
  bool first = true;
  for (char field : layout_) {
    if (!first) chunk_ += separator_;
    first = false;
    const std::string* text = &p.texts.description;
    switch (field) {
      case 'P': {
        char digits[16];
        chunk_.append(digits, std::to_chars(digits, digits + sizeof digits, p.number).ptr);
        continue;
      }
      case 'N':
        text = &p.texts.north;
        break;
      case 'E':
        text = &p.texts.east;
        break;
      case 'Z':
        if (!p.hasElevation && !fromCsv_) {
          chunk_ += kNoElevation;
          continue;
        }
        text = &p.texts.elevation;
        break;
      default:
        break;
    }
    if (plainField(*text)) {
      chunk_ += *text;
      continue;
    }
    // Line ends become blanks before the quoting, so a point stays on one line. A description such
    // as FENCE, NE has none and is only quoted, with nothing to tell.
    std::string oneLine = lineEndsAsBlanks(*text);
    if (oneLine != *text)
      notes->changes.push_back("the line ends in the description are written as blanks");
    chunk_ += csvField(oneLine, separator_);
  }
  chunk_ += "\r\n";
}

bool CsvWriter::finish() {
  if (!error_.empty()) return false;
  // The chunk still holds the lines since the last piece was written; without this append they
  // would be lost.
  if (!file_.append(chunk_) || !file_.close()) return fail(&error_, file_.error());
  return true;
}
