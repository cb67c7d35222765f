#ifndef COORDXFER_FIELD_WRITER_H_
#define COORDXFER_FIELD_WRITER_H_

#include <string>

/// A PC file kind that takes the number, north, east and elevation texts of
/// a received point one by one as they arrive, exactly as they came
/// (linkcsv); the point's line reaches the file only once it is complete, so
/// a point cut short is never stored. A kind that formats whole points has
/// none.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;

  /// One text as it arrives (the number without blanks, the elevation after
  /// the no-elevation rule). False when writing failed (error()).
  virtual bool writeField(const std::string& text) = 0;
  virtual const std::string& error() const = 0;
};

#endif  // COORDXFER_FIELD_WRITER_H_
