#include "csvfile/csv_coordinate_file.h"

#include "link/number_text.h"

bool CsvCoordinateFile::readError() {
  error_ = reader_.error();
  return false;
}

bool CsvCoordinateFile::openForSending(const std::string& path) {
  error_.clear();
  haveLine_ = false;
  if (!reader_.open(path)) return readError();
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
  if (!reader_.error().empty()) return readError();
  return true;
}

bool CsvCoordinateFile::rewind() {
  haveLine_ = false;
  if (!reader_.isOpen()) {
    error_ = "No file is open";
    return false;
  }
  if (!reader_.rewind()) return readError();
  return true;
}

bool CsvCoordinateFile::atEnd() { return reader_.atEnd(); }

bool CsvCoordinateFile::readPointNumber(CsvPointNumber* number) {
  std::string line;
  haveLine_ = false;
  if (!reader_.readLine(&line)) {
    number->text.clear();
    number->value = 0;
    return reader_.error().empty() ? false : readError();
  }
  current_ = parseCsvLine(line);
  haveLine_ = true;
  number->text = current_.number;
  number->value = int32Value(current_.number);
  return true;
}

void CsvCoordinateFile::skipRestOfLine() { haveLine_ = false; }

bool CsvCoordinateFile::readPointFields(CsvPointFields* fields) {
  if (!haveLine_) {
    *fields = CsvPointFields();
    return false;
  }
  fields->north = current_.north;
  fields->east = current_.east;
  fields->elevation = current_.elevation;
  fields->description = current_.description;
  haveLine_ = false;
  return true;
}

bool CsvCoordinateFile::createForReceiving(const std::string& path) {
  error_.clear();
  if (!writer_.create(path)) {
    error_ = writer_.error();
    return false;
  }
  return true;
}

bool CsvCoordinateFile::writeField(const std::string& text) {
  if (!writer_.append(text + ",")) {
    error_ = writer_.error();
    return false;
  }
  return true;
}

bool CsvCoordinateFile::endLine(const std::string& text) {
  if (!writer_.append((text == "\x1b" ? std::string() : text) + "\r\n")) {
    error_ = writer_.error();
    return false;
  }
  return true;
}

bool CsvCoordinateFile::flush() {
  if (!writer_.flush()) {
    error_ = writer_.error();
    return false;
  }
  return true;
}

bool CsvCoordinateFile::close() {
  reader_.close();
  haveLine_ = false;
  if (!writer_.close()) {
    error_ = writer_.error();
    return false;
  }
  return true;
}
