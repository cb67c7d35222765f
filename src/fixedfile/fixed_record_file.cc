/*
 * Reads and writes a PC file of point records of one fixed length behind a header line, so that a
 * point's number gives its place. Sending goes openForSending(), readHeader(), then readPoint();
 * receiving goes createForReceiving(), writeHeader(), then fillGap() before writePoint() for each
 * new point, and close(). fillGap() keeps first_, last_ and next_, from which writeHeaderFields()
 * names the range in the header. The first failure stays in error_ and stops the reading and
 * writing of records until another file is opened or created.
 */
#include "fixedfile/fixed_record_file.h"

#include <algorithm>
#include <cstdlib>

#include "base/number_text.h"
#include "fixedfile/coordinate_text.h"
#include "platform/fail.h"

namespace {

// The blanks are places for numbers: the last point at bytes 5 to 10, the first at 12 to 16. The
// words from byte 28 on are what readHeader() tells a figure file by, so a change to them also
// changes which files it recognizes.
const char kCoordinateTitle[] =
    "2CORD      ,     ,          Coordinates uploaded from Quintavellorn";
const char kFigureTitle[] =
    "2CORD      ,     ,          Halvorine plan and profile figures uploaded from Quintavellorn";

// Exactly 18 and 12 characters with the comma, the lengths that writeRecord() insists on.
const char kEmptyNorth[] = "       0.00000000,";
const char kEmptyElevation[] = "-9999.00000,";

/// The number right-justified in `width` characters, or false when it needs more.
bool fieldText(int64_t value, size_t width, std::string* out) {
  std::string digits = std::to_string(value);
  if (digits.size() > width) return false;
  *out = std::string(width - digits.size(), ' ') + digits;
  return true;
}

/// Records checked with one read.
const int64_t kRecordsPerRead = 4096;

/// What is wrong with a line of the file that should end in CR LF at its
/// last two bytes: `line` holds the line from its first byte on (and may go
/// on beyond it), `start` is the offset of that byte in the file, `what`
/// names the line, `width` is the width that gives its length. The first LF
/// in it tells whether the line ends were converted or the line ends
/// elsewhere.
std::string lineEndFault(const std::string& line, int64_t start, int64_t length,
                         const std::string& what, int width) {
  // For a header of width 10, due to end at byte 120, a CR LF whose LF is at index 131 gives "ends
  // at byte 132, not at byte 120": bytes are counted from 1 in the message.
  size_t lf = line.find('\n');
  if (lf != std::string::npos && (lf == 0 || line[lf - 1] != '\r'))
    return "its lines end in LF only, not in CR LF";
  std::string expected = std::to_string(start + length);
  std::string widthText = std::to_string(width);
  if (lf == std::string::npos)
    return what + " has no line end at byte " + expected + ", where width " + widthText +
           " puts it";
  return what + " ends at byte " + std::to_string(start + static_cast<int64_t>(lf) + 1) +
         ", not at byte " + expected + " where width " + widthText + " puts it";
}

/// *out = the text with every blank removed.
void assignWithoutBlanks(std::string_view text, std::string* out) {
  // A field of nothing but blanks is used up here and comes out as an empty string.
  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  text.remove_prefix(first);
  // A field is mostly a number right-justified by blanks: one piece.
  if (text.find(' ') == std::string_view::npos) {
    out->assign(text);
    return;
  }
  out->clear();
  for (char c : text)
    if (c != ' ') *out += c;
}

/// Pads with blanks up to `size`, so that a short file reads as blanks.
std::string padded(std::string text, size_t size) {
  if (text.size() < size) text.append(size - text.size(), ' ');
  return text;
}

}  // namespace

bool FixedRecordFile::openForSending(const std::string& path, bool* isCoordinateFile) {
  error_.clear();
  receiving_ = false;
  *isCoordinateFile = false;
  if (!file_.openExisting(path, false)) return fail(&error_, file_.error());
  std::string signature;
  if (!file_.readAt(0, 5, &signature)) {
    // The message is taken before the file is closed, while it still tells of the failed read.
    fail(&error_, file_.error());
    file_.close();
    return false;
  }
  readOnly_ = true;
  readAheadAt_ = -1;
  *isCoordinateFile = signature == "2CORD" || signature == "COORD";
  // A file of another kind is no error: the result is true, but the file is closed again, so the
  // caller must look at the flag before reading on.
  if (!*isCoordinateFile) file_.close();
  return true;
}

bool FixedRecordFile::readHeader(FixedHeader* header) {
  if (!error_.empty()) return false;
  std::string bytes;
  if (!file_.readAt(0, 118, &bytes)) return fail(&error_, file_.error());
  bytes = padded(bytes, 118);
  int32_t w = int32Value(bytes.substr(116, 2));
  // A width that is missing or not above 0 counts as 10, the narrowest that writeHeader() writes.
  if (w <= 0) w = 10;
  width_ = slotWidth_ = w;
  first_ = int32Value(bytes.substr(12, 5));
  last_ = int32Value(bytes.substr(5, 6));
  // Stays at the highest number instead of overflowing when the header names INT32_MAX as the last
  // point.
  next_ = last_ < INT32_MAX ? last_ + 1 : last_;
  header->width = width_;
  header->first = first_;
  header->last = last_;
  const size_t textAt = 28;
  std::string figureText = std::string(kFigureTitle).substr(textAt);
  header->figures = bytes.compare(textAt, figureText.size(), figureText) == 0;
  return true;
}

// Hands out a view into readAhead_, which holds only until the next call. A file open for sending
// is read in large pieces that serve many records; one being received is read afresh each time,
// since its records may have been rewritten. Near the end of the file the view may be shorter than
// `count`.
bool FixedRecordFile::recordBytes(int64_t at, size_t count, std::string_view* bytes) {
  if (!readOnly_) {
    if (!file_.readAt(at, count, &readAhead_)) return fail(&error_, file_.error());
    readAheadAt_ = -1;
    *bytes = readAhead_;
    return true;
  }
  int64_t end = readAheadAt_ + static_cast<int64_t>(readAhead_.size());
  if (readAheadAt_ < 0 || at < readAheadAt_ || at + static_cast<int64_t>(count) > end) {
    if (!file_.readAt(at, std::max(count, kReadAhead), &readAhead_)) {
      // A failed read leaves the buffer in doubt, so it is marked as holding nothing.
      readAheadAt_ = -1;
      return fail(&error_, file_.error());
    }
    readAheadAt_ = at;
  }
  *bytes = std::string_view(readAhead_).substr(static_cast<size_t>(at - readAheadAt_), count);
  return true;
}

bool FixedRecordFile::readPoint(int32_t n, PointTexts* point) {
  if (!error_.empty()) return false;
  // The sign is dropped in 64 bits, where even the lowest 32-bit number has a positive
  // counterpart.
  int64_t number = std::llabs(static_cast<int64_t>(n));
  size_t descWidth = static_cast<size_t>(width_ > 40 ? 40 : width_);
  std::string_view bytes;
  // A number below the first point is not looked up, as its offset would fall before the records;
  // `bytes` stays empty and the point reads as an empty one.
  if (number >= first_ && !recordBytes(recordOffset(number), 48 + descWidth, &bytes)) return false;
  if (bytes.size() < 48) {
    // No record in the file for this point: it reads as an empty one.
    point->north = point->east = "0.00000000";
    point->elevation = "-9999.00000";
    point->description.assign(descWidth, ' ');
    return true;
  }
  // North fills bytes 0 to 16, east 18 to 34 and elevation 36 to 46; the commas at 17, 35 and 47
  // are left out.
  assignWithoutBlanks(bytes.substr(0, 17), &point->north);
  assignWithoutBlanks(bytes.substr(18, 17), &point->east);
  assignWithoutBlanks(bytes.substr(36, 11), &point->elevation);
  // A short last record reads as if blanks filled it.
  point->description.assign(bytes.substr(48));
  point->description.resize(descWidth, ' ');
  return true;
}

int32_t FixedRecordFile::lastPointOnFile() const {
  // The division drops a record cut off at the end and the file's final blank. At width 10, with a
  // 120-byte header line and 60-byte records, a file of 301 bytes from point 5 holds 181 / 60 = 3
  // whole records, so the last is 7.
  int64_t whole = std::max<int64_t>((file_.size() - headerSize()) / recordSize(), 0);
  return static_cast<int32_t>(std::min<int64_t>(first_ + whole - 1, INT32_MAX));
}

// False means that the file could not be read. A misplaced line end gives true with the cause
// filled in, so callers need both; a file too short for its header gives true and no cause.
bool FixedRecordFile::checkLayout(std::string* cause) {
  cause->clear();
  if (!error_.empty()) return false;
  int64_t header = headerSize();
  if (file_.size() < header) return true;
  std::string bytes;
  // The header line, and as far on as a line end that lies elsewhere may be.
  if (!file_.readAt(0, static_cast<size_t>(header + recordSize()), &bytes))
    return fail(&error_, file_.error());
  if (bytes.compare(static_cast<size_t>(header - 2), 2, "\r\n") != 0) {
    *cause = lineEndFault(bytes, 0, header, "its header line", slotWidth_);
    return true;
  }
  int64_t record = recordSize();
  // Neither the header's last point nor the file's length is relied on alone: a record must be
  // named and whole to be checked.
  int64_t last = std::min<int64_t>(last_, lastPointOnFile());
  for (int64_t from = std::max<int64_t>(first_, 1); first_ >= 1 && from <= last;
       from += kRecordsPerRead) {
    // Points 1 to 5000 take two reads, one of 4096 records and one of 904.
    int64_t count = std::min(kRecordsPerRead, last - from + 1);
    int64_t at = recordOffset(from);
    // One record more than needed, for where a misplaced line end went.
    if (!file_.readAt(at, static_cast<size_t>((count + 1) * record), &bytes))
      return fail(&error_, file_.error());
    for (int64_t k = 0; k < count; ++k) {
      size_t end = static_cast<size_t>((k + 1) * record - 2);
      if (bytes.compare(end, 2, "\r\n") == 0) continue;
      *cause = lineEndFault(bytes.substr(static_cast<size_t>(k * record)), at + k * record, record,
                            "the record of point " + std::to_string(from + k), slotWidth_);
      return true;
    }
  }
  return true;
}

bool FixedRecordFile::createForReceiving(const std::string& path) {
  error_.clear();
  // Stays false until writeHeader() has succeeded, so that closing a file without a header does
  // not write point numbers into it.
  receiving_ = false;
  readOnly_ = false;
  readAheadAt_ = -1;
  if (!file_.create(path)) return fail(&error_, file_.error());
  return true;
}

bool FixedRecordFile::writeHeader(bool figures, int width, int32_t firstPoint) {
  if (!error_.empty()) return false;
  // A first point of 0 stands for one not known yet: fillGap() puts the first point received in
  // its place.
  if (firstPoint < 0 || firstPoint > kHighestFirstPoint)
    return fail(&error_, "First point " + std::to_string(firstPoint) +
                             " does not fit a coordinate file (0 to " +
                             std::to_string(kHighestFirstPoint) + ").");
  if (width < 10) width = 10;
  if (width > 40) width = 40;
  width_ = slotWidth_ = width;
  std::string header = figures ? kFigureTitle : kCoordinateTitle;
  // Pads to byte 116, where the two digits of the width go. The blanks after them make the header
  // line as long as two records: at width 16 it is 118 + 12 + 2 = 132 bytes, twice 66.
  header.append(116 - header.size(), ' ');
  header += std::to_string(width);
  header.append(2 * static_cast<size_t>(width - 10), ' ');
  // The blank behind the line end closes the file; the first record is written over it and brings
  // a new one.
  header += "\r\n ";
  // The header goes out at once, so that the record buffer never holds it.
  if (!file_.writeAt(0, header) || !file_.flush()) return fail(&error_, file_.error());
  receiving_ = true;
  firstPass_ = true;
  first_ = firstPoint;
  next_ = firstPoint;
  // One below the first point says that no record exists yet.
  last_ = firstPoint - 1;
  namedLast_ = last_;
  return true;
}

bool FixedRecordFile::checkStorable(int32_t n, std::string* err) const {
  // While first_ is 0 no point can lie below it; the limit on a file's first point applies
  // instead.
  bool below = first_ != 0 && n < first_;
  if (n >= 1 && n <= kHighestPoint && (first_ != 0 || n <= kHighestFirstPoint) && !below)
    return true;
  std::string number = std::to_string(n);
  if (n < 1)
    return fail(err, "Point " + number + " has no place in the PC file and is not stored.");
  if (n > kHighestPoint)
    return fail(err, "Point " + number + " is above " + std::to_string(kHighestPoint) +
                         " and is not stored.");
  if (first_ == 0)
    return fail(err, "Point " + number + " cannot begin the PC file (at most " +
                         std::to_string(kHighestFirstPoint) + ") and is not stored.");
  // The one reason left once the tests above have failed.
  return fail(err, "Point " + number + " lies below the file's first point " +
                       std::to_string(first_) + " and is not stored.");
}

bool FixedRecordFile::writeRecord(int32_t n, std::string_view northText, std::string_view eastText,
                                  std::string_view elevationText, const std::string& description) {
  if (!error_.empty()) return false;
  if (northText.size() != 18 || eastText.size() != 18 || elevationText.size() != 12)
    return fail(&error_, "Malformed record fields for point " + std::to_string(n) + ".");
  if (first_ == 0) return fail(&error_, "The PC file has no first point yet.");
  if (!checkStorable(n, &error_)) return false;
  int64_t at = recordOffset(n);
  int64_t size = file_.size();
  // A new record may begin at the file's final blank at the latest. Anything further would leave a
  // hole, which is why fillGap() must have written the points between.
  if (at > size - 1)
    return fail(&error_, "Point " + std::to_string(n) + " lies beyond the end of the PC file.");
  formRecord(northText, eastText, elevationText, description, &record_);
  // At width 10 a file with two records has 241 bytes. Rewriting the first, at 120, ends at 180
  // and gets no blank, which would overwrite the start of the second; rewriting the second ends at
  // 240 and needs it.
  record_ += "\r\n";
  // The last record keeps the file's final blank behind it.
  if (at + static_cast<int64_t>(record_.size()) >= size - 1) record_ += ' ';
  int64_t onDisk = file_.diskSize();
  if (!file_.writeAt(at, record_)) return fail(&error_, file_.error());
  // Records that reached the system because the buffer was full are named
  // at once, so that the header never lags behind the disk by more than
  // this write.
  if (first_ != 0 && file_.diskSize() > onDisk) return writeHeaderFields(false, false);
  return true;
}

void FixedRecordFile::formRecord(std::string_view northText, std::string_view eastText,
                                 std::string_view elevationText, const std::string& description,
                                 std::string* record) const {
  record->assign(northText);
  *record += eastText;
  *record += elevationText;
  // A description longer than the width is cut and a shorter one padded: "OAK" at width 10 gets
  // seven blanks. The fields before it must come to 48 characters, or the count of blanks below
  // would be wrong.
  record->append(description, 0, static_cast<size_t>(width_));
  record->append(static_cast<size_t>(width_) + 48 - record->size(), ' ');
}

// Forms the record as writePoint() would store it, without its line end and without touching the
// file, so it can be compared with what readRecord() returns.
bool FixedRecordFile::recordFor(int32_t n, double north, double east, double elevation,
                                const std::string& description, std::string* record,
                                std::string* err) const {
  if (!checkStorable(n, err)) return false;
  std::string fields;
  appendCoordinate(north, &fields);
  appendCoordinate(east, &fields);
  appendElevation(elevation, &fields);
  std::string_view f = fields;
  formRecord(f.substr(0, 18), f.substr(18, 18), f.substr(36), description, record);
  return true;
}

bool FixedRecordFile::readRecord(int32_t n, std::string* record) {
  record->clear();
  if (!error_.empty()) return false;
  if (first_ == 0 || n < first_) return true;
  size_t size = static_cast<size_t>(width_) + 48;
  if (!file_.readAt(recordOffset(n), size, record)) return fail(&error_, file_.error());
  // A record cut off by the end of the file counts as none: the result is true with an empty text,
  // as for a point below the first.
  if (record->size() < size) record->clear();
  return true;
}

bool FixedRecordFile::updateHeader() {
  bool ok = writeHeaderFields(true, true);
  // From now on a first point still at 0 is no longer written; only the field of the last point
  // is.
  firstPass_ = false;
  return ok;
}

// Sends the buffered records out and names them, but leaves out the sync to disk that
// updateHeader() asks for.
bool FixedRecordFile::saveProgress() { return writeHeaderFields(false, true); }

bool FixedRecordFile::writeHeaderFields(bool toDisk, bool flushFirst) {
  if (!file_.isOpen()) return error_.empty();
  // Records go out before the header that names them, so a program cut off in between leaves a
  // header that names too few points and not too many. An earlier error skips the flush, yet the
  // header is still written for what did get out.
  bool recordsOut = flushFirst && error_.empty() && file_.flush();
  if (flushFirst && !recordsOut && error_.empty()) fail(&error_, file_.error());
  int64_t last = last_;
  if (!recordsOut && first_ != 0) {
    // Only the records that reached the disk whole may be named.
    int64_t whole = (file_.diskSize() - headerSize()) / recordSize();
    // At width 10 from point 5, with 270 bytes on disk, (270 - 120) / 60 gives 2 whole records, so
    // 6 is named even if last_ is 9.
    last = std::min<int64_t>(last, first_ + std::max<int64_t>(whole, 0) - 1);
  }
  std::string first, lastText;
  if (!fieldText(first_, 5, &first) || !fieldText(last, 6, &lastText)) {
    if (error_.empty()) fail(&error_, "The first or last point does not fit the file header.");
    return false;
  }
  // L and F lie side by side: "LLLLLL,FFFFF" from byte 5, one write.
  bool headerOut = first_ != 0 || firstPass_ ? file_.writeThrough(5, lastText + "," + first)
                                             : file_.writeThrough(5, lastText);
  if (!headerOut && error_.empty()) fail(&error_, file_.error());
  if (headerOut) namedLast_ = static_cast<int32_t>(last);
  if (headerOut && toDisk && recordsOut && !file_.sync()) fail(&error_, file_.error());
  return error_.empty();
}

bool FixedRecordFile::writePoint(int32_t n, double* north, double* east, double* elevation,
                                 const std::string& description, std::string* err) {
  // A refusal here goes to the caller's `err` alone, so one unstorable point leaves the file
  // usable for the next; a failure in writeRecord() stays in error_ and ends the writing.
  if (!checkStorable(n, err)) return false;
  fields_.clear();
  // The values as kept, out-of-range ones replaced, reach the caller's variables only once the
  // record is written; on failure those stay as they were.
  double northKept = appendCoordinate(*north, &fields_);
  double eastKept = appendCoordinate(*east, &fields_);
  double elevationKept = appendElevation(*elevation, &fields_);
  std::string_view fields = fields_;
  if (!writeRecord(n, fields.substr(0, 18), fields.substr(18, 18), fields.substr(36), description))
    return fail(err, error_);
  *north = northKept;
  *east = eastKept;
  *elevation = elevationKept;
  return true;
}

bool FixedRecordFile::fillGap(int32_t n, std::string* err) {
  if (!checkStorable(n, err)) return false;
  if (!error_.empty()) return fail(err, error_);
  // The first point received becomes the file's first, and no empty records go before it.
  if (first_ == 0) {
    first_ = n;
    next_ = n + 1;
    last_ = n;
    return true;
  }
  // With 5 and 6 stored next_ is 7, so point 9 first gets empty records for 7 and 8; the caller
  // then writes 9 itself. A number up to last_ is a rewrite and changes nothing here.
  if (n > next_) {
    // Empty records are written straight from their field texts.
    for (int32_t a = next_; a < n; ++a)
      if (!writeRecord(a, kEmptyNorth, kEmptyNorth, kEmptyElevation, "")) return fail(err, error_);
  }
  if (n > last_) {
    last_ = n;
    next_ = n + 1;
  }
  return true;
}

bool FixedRecordFile::flush() {
  if (!error_.empty()) return false;
  if (!file_.flush()) return fail(&error_, file_.error());
  return true;
}

bool FixedRecordFile::close() {
  bool saved = true;
  if (receiving_) {
    // Cleared first, so that a second close() does not write the header again.
    receiving_ = false;
    saved = writeHeaderFields(true, true);
  }
  // The file is closed even when the header could not be saved; the error kept is the earlier one.
  if (file_.close() && saved) return true;
  if (error_.empty()) fail(&error_, file_.error());
  return false;
}
