/*
 * Checks the branch where the system reads PC names itself: presence is still reported, but the
 * path comes back exactly as typed.
 */
#include <gtest/gtest.h>

#include "pcfiles/pc_path.h"
#include "testing/scratch_dir.h"

namespace {

TEST(PcPathWindowsTest, TheSystemReadsTheNameAsTyped) {
  ScratchDir dir;
  dir.makeDir("Survey/jobs");
  dir.write("Survey/jobs/job12.txt", "");
  struct Case {
    std::string name;
    PcPath::Kind kind;
  } cases[] = {
      {"SURVEY\\JOBS\\JOB12.TXT", PcPath::Present},
      {"SURVEY/JOBS/JOB12.TXT", PcPath::Present},
      {"SURVEY\\JOBS\\NEW.TXT", PcPath::Absent},
      {dir.path() + "\\SURVEY\\JOBS\\JOB12.TXT", PcPath::Present},  // a drive letter
      {"SURVEY\\", PcPath::Present},
  };
  for (const Case& c : cases) {
    PcPath p;
    std::string err;
    ASSERT_TRUE(resolvePcPath(c.name, &p, &err)) << c.name << ": " << err;
    EXPECT_EQ(c.kind, p.kind) << c.name;
    // The path must equal the typed text, not the spelling on disk: SURVEY stays SURVEY although
    // the directory is Survey.
    EXPECT_EQ(c.name, p.path) << c.name;
  }
  PcPath p;
  std::string err;
  // The NUL check comes before the platform branch, so it holds here too.
  EXPECT_FALSE(resolvePcPath(std::string("A\0B", 3), &p, &err));
}

}  // namespace
