#include "csvfile/csv_coordinate_file.h"

#include "base/number_text.h"
#include "platform/fail.h"

bool CsvCoordinateFile::openForSending(const std::string& path) {
  error_.clear();
  haveLine_ = false;
  if (!reader_.open(path)) return fail(&error_, reader_.error());
  return true;
}

bool CsvCoordinateFile::scanRange(int32_t* lo, int32_t* hi) {
  *lo = *hi = 0;
  if (!rewind()) return false;
  std::string line;
  if (reader_.readLine(&line)) {
    // The first line sets both bounds, whatever its number.
    *lo = *hi = int32Value(parseCsvLine(line).number);
    while (reader_.readLine(&line)) {
      int32_t v = int32Value(parseCsvLine(line).number);
      if (v <= 0) continue;
      if (v > *hi)
        *hi = v;
      else if (v < *lo)
        *lo = v;
    }
  }
  if (!reader_.error().empty()) return fail(&error_, reader_.error());
  return true;
}

bool CsvCoordinateFile::rewind() {
  haveLine_ = false;
  if (!error_.empty()) return false;
  if (!reader_.isOpen()) return fail(&error_, "No file is open");
  if (!reader_.rewind()) return fail(&error_, reader_.error());
  return true;
}

bool CsvCoordinateFile::atEnd() { return reader_.atEnd(); }

bool CsvCoordinateFile::readPointNumber(CsvPointNumber* number) {
  std::string line;
  haveLine_ = false;
  number->text.clear();
  number->value = 0;
  if (!error_.empty()) return false;
  if (!reader_.readLine(&line)) {
    if (!reader_.error().empty()) fail(&error_, reader_.error());
    return false;
  }
  current_ = parseCsvLine(line);
  haveLine_ = true;
  number->text = current_.number;
  number->value = int32Value(current_.number);
  return true;
}

void CsvCoordinateFile::skipRestOfLine() { haveLine_ = false; }

bool CsvCoordinateFile::readPointFields(PointTexts* fields) {
  if (!haveLine_) {
    *fields = PointTexts();
    return false;
  }
  *fields = current_;
  haveLine_ = false;
  return true;
}

bool CsvCoordinateFile::createForReceiving(const std::string& path) {
  error_.clear();
  if (!writer_.create(path)) return fail(&error_, writer_.error());
  return true;
}

bool CsvCoordinateFile::writeField(const std::string& text) {
  if (!error_.empty()) return false;
  if (!writer_.append(text + ",")) return fail(&error_, writer_.error());
  return true;
}

bool CsvCoordinateFile::endLine(const std::string& text) {
  if (!error_.empty()) return false;
  if (!writer_.append((text == "\x1b" ? std::string() : text) + "\r\n"))
    return fail(&error_, writer_.error());
  return true;
}

bool CsvCoordinateFile::flush() {
  if (!error_.empty()) return false;
  if (!writer_.flush()) return fail(&error_, writer_.error());
  return true;
}

bool CsvCoordinateFile::close() {
  reader_.close();
  haveLine_ = false;
  if (writer_.close()) return true;
  if (error_.empty()) fail(&error_, writer_.error());
  return false;
}
