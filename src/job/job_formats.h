#ifndef JOB_JOB_FORMATS_H_
#define JOB_JOB_FORMATS_H_

#include <memory>
#include <string>

#include "job/job_writer.h"

/// The output formats of linkjob convert, by the names of --to: "fixed",
/// "csv", "dxf", "landxml". A new format is a JobWriter and a line here.
std::unique_ptr<JobWriter> makeJobWriter(const std::string& format);

/// Whether `format` is one of them.
bool isJobFormat(const std::string& format);

/// The format that a file name's extension stands for, in either case:
/// .crd fixed, .csv and .txt csv, .dxf dxf, .xml and .landxml landxml;
/// "" for any other.
std::string formatOfName(const std::string& name);

#endif  // JOB_JOB_FORMATS_H_
