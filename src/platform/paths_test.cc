/*
 * Checks on real files that fileIdentity() tells files apart whatever name leads to them, and that
 * replaceFile() puts one file in another's place or, when it fails, leaves the source where it
 * was.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "testing/scratch_dir.h"

namespace {

TEST(FileIdentityTest, NamesOfOneFileLeadToOneIdentity) {
  ScratchDir dir;
  dir.write("A.CSV", "1,2,3,4,\r\n");
  // The same content as A.CSV, so that equal bytes alone must not make two files equal.
  dir.write("B.CSV", "1,2,3,4,\r\n");
  dir.makeDir("SUB");
  std::filesystem::create_hard_link("A.CSV", "HARD.CSV");
  FileIdentity a, b, hard, dotted, none;
  ASSERT_TRUE(fileIdentity("A.CSV", &a));
  ASSERT_TRUE(fileIdentity("B.CSV", &b));
  ASSERT_TRUE(fileIdentity("HARD.CSV", &hard));
  ASSERT_TRUE(fileIdentity("SUB/../A.CSV", &dotted));
  EXPECT_EQ(a, hard);
  EXPECT_EQ(a, dotted);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(fileIdentity("MISSING.CSV", &none));

  std::error_code ec;
  std::filesystem::create_symlink("A.CSV", "LINK.CSV", ec);
  // Where links cannot be made, only the last check is left out; those above have already run.
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  FileIdentity linked;
  ASSERT_TRUE(fileIdentity("LINK.CSV", &linked));
  EXPECT_EQ(a, linked);
}

TEST(ReplaceFileTest, TheNewFileTakesTheNameInOneStep) {
  ScratchDir dir;
  dir.write("NEW.TMP", "new");
  dir.write("OUT.CSV", "old");
  std::string err;
  ASSERT_TRUE(replaceFile("NEW.TMP", "OUT.CSV", &err)) << err;
  EXPECT_EQ(dir.read("OUT.CSV"), "new");
  EXPECT_FALSE(dir.exists("NEW.TMP"));

  // A folder in the target's place is refused, and the source keeps its name and content.
  dir.write("NEW.TMP", "again");
  dir.makeDir("FOLDER");
  EXPECT_FALSE(replaceFile("NEW.TMP", "FOLDER", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(dir.read("NEW.TMP"), "again");
}

}  // namespace
