#include "job/job_report.h"

#include <cstdio>

void StdioJobReport::out(const std::string& line) {
  std::string text = line + "\n";
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) outputWhole_ = false;
}

void StdioJobReport::tell(const std::string& line) {
  // What is told goes after what was answered before it.
  if (std::fflush(stdout) != 0) outputWhole_ = false;
  std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}
