/*
 * Resolves names against real directories, comparing the path and kind of those that lead
 * somewhere and the exact reason for those refused. The expected paths hold only where the file
 * system tells case apart.
 */
#include "pcfiles/pc_path.h"

#include <gtest/gtest.h>

#include "base/number_text.h"
#include "testing/scratch_dir.h"

namespace {

TEST(PcPathTest, EachPartIsMatchedWithoutRegardToCase) {
  ScratchDir dir;
  dir.makeDir("Survey/jobs");
  dir.write("Survey/jobs/job12.txt", "");
  dir.write("plain.txt", "");
  // In SURVEY\NODIR\JOB12.TXT the first part takes its spelling from disk, NODIR matches nothing,
  // and JOB12.TXT then stays as typed without a lookup. A doubled backslash collapses, while "."
  // and ".." are kept in the path and not resolved away.
  struct Case {
    std::string name;
    PcPath::Kind kind;
    std::string path;
  } cases[] = {
      {"SURVEY\\JOBS\\JOB12.TXT", PcPath::Present, "Survey/jobs/job12.txt"},
      {"SURVEY/JOBS/JOB12.TXT", PcPath::Present, "Survey/jobs/job12.txt"},
      {"SURVEY\\\\JOBS\\.\\JOB12.TXT", PcPath::Present, "Survey/jobs/./job12.txt"},
      {"SURVEY\\JOBS\\..\\..\\PLAIN.TXT", PcPath::Present, "Survey/jobs/../../plain.txt"},
      {"SURVEY\\JOBS\\NEW.TXT", PcPath::Absent, "Survey/jobs/NEW.TXT"},
      {"SURVEY\\NODIR\\JOB12.TXT", PcPath::Absent, "Survey/NODIR/JOB12.TXT"},
      {"PLAIN.TXT\\JOB12.TXT", PcPath::Absent, "plain.txt/JOB12.TXT"},
      {"SURVEY\\", PcPath::Present, "Survey/"},
      {upperCase(dir.path()) + "\\SURVEY\\JOBS", PcPath::Present, dir.path() + "/Survey/jobs"},
  };
  for (const Case& c : cases) {
    PcPath p;
    std::string err;
    EXPECT_TRUE(resolvePcPath(c.name, &p, &err)) << c.name << ": " << err;
    EXPECT_EQ(c.kind, p.kind) << c.name;
    EXPECT_EQ(c.path, p.path) << c.name;
  }
}

TEST(PcPathTest, RefusedNames) {
  ScratchDir dir;
  dir.makeDir("a");
  dir.makeDir("A");
  dir.write("x.txt", "");
  dir.write("X.txt", "");
  // A\B.TXT is refused at its first part, before B.TXT is looked for, and the reason quotes that
  // part. The NUL row passes a length because a plain literal would end at X.
  struct Case {
    std::string name;
    std::string reason;
  } cases[] = {
      {"A\\B.TXT", "A\\B.TXT: several files match \"A\", differing only in case"},
      {"X.TXT", "X.TXT: several files match \"X.TXT\", differing only in case"},
      {"D:REPORT.TXT", "D:REPORT.TXT: there are no drive letters here; leave out \"D:\""},
      {"C:\\SURVEY\\", "C:\\SURVEY\\: there are no drive letters here; leave out \"C:\""},
      {std::string("X\0Y", 3), "A file name cannot hold a NUL character"},
  };
  for (const Case& c : cases) {
    PcPath p;
    std::string err;
    EXPECT_FALSE(resolvePcPath(c.name, &p, &err)) << c.name;
    EXPECT_EQ(c.reason, err) << c.name;
  }
}

}  // namespace
