#include "csvfile/csv_coordinate_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/number_text.h"
#include "link/program_exit.h"
#include "testing/file_bytes.h"
#include "testing/scratch_dir.h"

namespace {

struct CsvCoordinateFileTest : testing::Test {
  void SetUp() override { path = dir + "/JOB.CSV"; }
  std::string onDisk() { return readFile(path); }
  void writeFile(const std::string& bytes) { ::writeFile(path, bytes); }
  ScratchDir scratch;
  std::string dir = scratch.path();
  std::string path;
};

TEST_F(CsvCoordinateFileTest, ReceivedPointsAreAppendedLineByLine) {
  {
    CsvCoordinateFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    for (const char* field : {"12", "5000.1234", "3000.5", "101.25"})
      ASSERT_TRUE(f.writeField(field));
    ASSERT_TRUE(f.endLine("IRON PIN"));
    for (const char* field : {"12", "5000.1234", "3000.5", "101.25"})
      ASSERT_TRUE(f.writeField(field));
    ASSERT_TRUE(f.endLine(""));
    for (const char* field : {"13", "1", "2", "-999999"}) ASSERT_TRUE(f.writeField(field));
    ASSERT_TRUE(f.endLine("\x1b"));
    ASSERT_TRUE(f.flush());
    EXPECT_EQ(
        "12,5000.1234,3000.5,101.25,IRON PIN\r\n12,5000.1234,3000.5,101.25,\r\n13,1,2,-999999,\r\n",
        onDisk());
    // The transfer ends while a point is arriving.
    ASSERT_TRUE(f.writeField("14"));
    ASSERT_TRUE(f.writeField("7"));
  }
  EXPECT_EQ("14,7,", onDisk().substr(onDisk().size() - 5));
}

TEST_F(CsvCoordinateFileTest, WrittenFieldsSurviveAnAbort) {
  try {
    CsvCoordinateFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    ASSERT_TRUE(f.writeField("1"));
    throw ProgramExit{0};
  } catch (const ProgramExit&) {
  }
  EXPECT_EQ("1,", onDisk());
}

TEST_F(CsvCoordinateFileTest, CreateNeverOverwrites) {
  writeFile("old");
  CsvCoordinateFile f;
  EXPECT_FALSE(f.createForReceiving(path));
  EXPECT_THAT(f.error(), testing::HasSubstr("File exists"));
  EXPECT_EQ("old", onDisk());
  EXPECT_FALSE(f.openForSending(dir + "/MISSING.CSV"));
  EXPECT_THAT(f.error(), testing::HasSubstr("No such file"));
}

TEST_F(CsvCoordinateFileTest, ScanRange) {
  struct Case {
    const char* bytes;
    int32_t lo, hi;
  } cases[] = {
      {"3,1,1,1,\r\n1,1,1,1,\r\n7,1,1,1,\r\n5,1,1,1,\r\n", 1, 7},
      {"", 0, 0},
      {"0,1,1,1,\r\n5,1,1,1,\r\n", 0, 5},  // lo = 0: empty
      {"ABC,1,1,1,\r\n5,1,1,1,\r\n", 0, 5},
      {"4\n2\n\n-6\n0\nX\n9", 2, 9},
      {"12.5,1,1,1,\r\n13.5\r\n", 12, 14},
      {" 8 ,a,b,c\r\n\"3\",x\r\n", 3, 8},
      {"5\r\n1E999\r\n", 5, 2147483647},
      {"-5\r\n3\r\n", -5, 3},
  };
  for (const Case& c : cases) {
    writeFile(c.bytes);
    CsvCoordinateFile f;
    ASSERT_TRUE(f.openForSending(path));
    int32_t lo = -1, hi = -1;
    ASSERT_TRUE(f.scanRange(&lo, &hi)) << c.bytes;
    EXPECT_EQ(c.lo, lo) << c.bytes;
    EXPECT_EQ(c.hi, hi) << c.bytes;
  }
}

TEST_F(CsvCoordinateFileTest, SendingReadsTheChosenRangeInFileOrder) {
  writeFile(
      "007,100.5,200.25,-9999,CORNER\r\n"
      "2,1,1,1,OUTSIDE\r\n"
      "4,100.0,200.0,55.5,PIN, NE CORNER\n"
      "7,8,9,10\r\n"
      "9999,1,1,1,OUTSIDE");
  CsvCoordinateFile f;
  ASSERT_TRUE(f.openForSending(path));
  int32_t lo, hi;
  ASSERT_TRUE(f.scanRange(&lo, &hi));
  EXPECT_EQ(2, lo);
  EXPECT_EQ(9999, hi);
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(f.rewind());
    std::string sent;
    while (!f.atEnd()) {
      CsvPointNumber n;
      ASSERT_TRUE(f.readPointNumber(&n));
      if (n.value < 3 || n.value > 10) {
        f.skipRestOfLine();
        continue;
      }
      PointTexts p;
      ASSERT_TRUE(f.readPointFields(&p));
      sent +=
          n.text + "|" + p.north + "|" + p.east + "|" + p.elevation + "|" + p.description + "\n";
    }
    EXPECT_EQ(
        "007|100.5|200.25|-9999|CORNER\n"
        "4|100.0|200.0|55.5|PIN, NE CORNER\n"
        "7|8|9|10|\n",
        sent);
  }
  CsvPointNumber n;
  EXPECT_FALSE(f.readPointNumber(&n));
  EXPECT_EQ("", f.error());
}

}  // namespace
