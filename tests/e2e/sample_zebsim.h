#ifndef TESTS_E2E_SAMPLE_ZEBSIM_H_
#define TESTS_E2E_SAMPLE_ZEBSIM_H_

#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/pty_session.h"

/// Starts zebsim serving the sample files read-only, with `extra` options,
/// on the link `dir`/com1, logging what it receives in `dir`/wire.log and
/// its own output in `dir`/zebsim.out. Returns "" once the link is there,
/// else what zebsim said.
inline std::string startSampleZebsim(BackgroundProcess& sim, const std::string& dir,
                                     const std::vector<std::string>& extra = {}) {
  std::vector<std::string> argv = {buildDir() + "/zebsim", "--store",
                                   std::string(LINK_SOURCE_DIR) + "/src/sim/sample", "--read-only"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.insert(argv.end(), {"--link", dir + "/com1", "--log", dir + "/wire.log"});
  sim.start(argv, dir + "/zebsim.out");
  if (waitForPath(dir + "/com1")) return "";
  std::string said = readFile(dir + "/zebsim.out");
  return said.empty() ? "zebsim did not start" : said;
}

#endif  // TESTS_E2E_SAMPLE_ZEBSIM_H_
