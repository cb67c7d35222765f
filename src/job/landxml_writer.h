#ifndef JOB_LANDXML_WRITER_H_
#define JOB_LANDXML_WRITER_H_

#include "job/job_writer.h"
#include "platform/append_file.h"

/// A LandXML 1.2 document: the units (metric metres or imperial feet) and
/// one CgPoints set, a CgPoint per point named by its number, its
/// description as the code, holding north, east and elevation as stored
/// (without an elevation, north and east alone). The text is UTF-8: a
/// description that is not is read as Latin-1, and a control character,
/// which XML cannot hold, becomes a blank; both are told.
class LandXmlWriter : public JobWriter {
 public:
  bool create(const std::string& path, const JobPlan& plan) override;
  bool write(const JobPoint& point, WriteNotes* notes) override;
  bool finish() override;
  const std::string& error() const override { return error_; }

 private:
  AppendFile file_;
  std::string chunk_;
  std::string error_;
};

/// `text` as an XML attribute value holds it, in double quotes: & < > " and
/// tabs as references; *changed (when given) tells whether characters had to
/// be changed (bytes that are not UTF-8, control characters).
std::string xmlAttribute(const std::string& text, bool* changed = nullptr);

#endif  // JOB_LANDXML_WRITER_H_
