#ifndef JOB_JOB_OPTIONS_H_
#define JOB_JOB_OPTIONS_H_

#include <string>
#include <vector>

/// What linkjob's command line asks for.
struct JobOptions {
  enum Action { Help, Version, Info, Convert, Plot };
  Action action = Help;
  std::string in;
  std::string out;
  /// The output format of convert (job_formats.h); "" = from OUT's name.
  std::string to;
  /// Fixed-record output: the description width (10 to 40); 0 = from the
  /// longest description.
  int width = 0;
  /// Comma-separated output.
  std::string layout = "PNEZD";
  char separator = ',';
  bool header = false;
  /// LandXML output: "metre" or "foot".
  std::string units = "metre";
  /// Replace an existing OUT.
  bool force = false;
  /// plot: "number", "description" or "both".
  std::string labels = "number";
};

/// Parses the arguments after the program name. False on a usage error,
/// with the reason in *error.
bool parseJobOptions(const std::vector<std::string>& args, JobOptions* options, std::string* error);

/// The usage lines.
std::string jobUsageText();
/// The --help text.
std::string jobHelpText();

#endif  // JOB_JOB_OPTIONS_H_
