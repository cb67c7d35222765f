/*
 * Turns a format name into a new writer and a file name into a format name; an unknown one gives
 * null or an empty string.
 */
#include "job/job_formats.h"

#include "base/number_text.h"
#include "job/csv_writer.h"
#include "job/dxf_writer.h"
#include "job/fixed_writer.h"
#include "job/landxml_writer.h"

std::unique_ptr<JobWriter> makeJobWriter(const std::string& format) {
  if (format == "fixed") return std::make_unique<FixedWriter>();
  if (format == "csv") return std::make_unique<CsvWriter>();
  if (format == "dxf") return std::make_unique<DxfWriter>();
  if (format == "landxml") return std::make_unique<LandXmlWriter>();
  return nullptr;
}

// Makes a writer and drops it at once, so that the names are compared in makeJobWriter() alone.
bool isJobFormat(const std::string& format) { return makeJobWriter(format) != nullptr; }

std::string formatOfName(const std::string& name) {
  size_t dot = name.find_last_of('.');
  size_t slash = name.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "job.v2/points" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = upperCase(name.substr(dot + 1));
  if (extension == "CRD") return "fixed";
  if (extension == "CSV" || extension == "TXT") return "csv";
  if (extension == "DXF") return "dxf";
  if (extension == "XML" || extension == "LANDXML") return "landxml";
  return "";
}
