/*
 * Reads and writes whole files in binary mode, so line ends stay as they are. The waiting readers
 * share one polling loop and differ only in the test that tells it the content is complete.
 */
#include "testing/file_bytes.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/system_clock.h"

namespace {

/// Reads `path` again and again until `done` says its content is complete
/// or `seconds` have passed.
std::string readUntil(const std::string& path, double seconds,
                      const std::function<bool(const std::string&)>& done) {
  double end = monotonicSeconds() + seconds;
  for (;;) {
    std::string bytes = readFile(path);
    // The content is tested before the time, so even a limit of 0 gets one read. After a timeout
    // the caller receives the incomplete content.
    if (done(bytes) || monotonicSeconds() > end) return bytes;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // let the writer run
  }
}

}  // namespace

bool readFileBytes(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file puts no characters into s, which still yields "" and counts as read.
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

std::string readFile(const std::string& path) {
  std::string bytes;
  // A file not yet created reads as "", which lets the polling start before its writer does.
  return readFileBytes(path, &bytes) ? bytes : "";
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so its buffer is written out before
  // the return.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void appendFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

std::string readFileOnceItHasAtLeast(const std::string& path, size_t size, double seconds) {
  return readUntil(path, seconds, [size](const std::string& b) { return b.size() >= size; });
}

std::string readFileOnceItHolds(const std::string& path, const std::string& text, double seconds) {
  return readUntil(path, seconds,
                   [&text](const std::string& b) { return b.find(text) != std::string::npos; });
}

std::string readFileOnceItIs(const std::string& path, const std::string& expected, double seconds) {
  return readUntil(path, seconds, [&expected](const std::string& b) { return b == expected; });
}
