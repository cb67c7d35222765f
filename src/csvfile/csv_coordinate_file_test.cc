/*
 * Drives CsvCoordinateFile against real files in a scratch directory and compares either the raw
 * bytes on the disk or the fields read back. The writing tests go from createForReceiving()
 * through writePoint() to flush(), close() or the object's destruction, since lines are buffered
 * until then. The reading tests open a file with openForSending() and take each line in two steps,
 * its number and then its fields or a skip, or in one with readPoint(). Within a test the cases
 * share the fixture's one path, so each has to remove or overwrite the file of the case before.
 */
#include "csvfile/csv_coordinate_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/number_text.h"
#include "program/program_exit.h"
#include "testing/file_bytes.h"
#include "testing/file_size_limit.h"
#include "testing/scratch_dir.h"

namespace {

struct CsvCoordinateFileTest : testing::Test {
  void SetUp() override { path = dir + "/JOB.CSV"; }
  std::string onDisk() { return readFile(path); }
  // The leading :: reaches the free function; without it the name would find this one-argument
  // member and not compile.
  void writeFile(const std::string& bytes) { ::writeFile(path, bytes); }
  ScratchDir scratch;
  // Initialised from scratch, so it must stay declared after it: members are constructed in the
  // order of their declaration.
  std::string dir = scratch.path();
  std::string path;
};

TEST_F(CsvCoordinateFileTest, ReceivedPointsAreAppendedLineByLine) {
  {
    CsvCoordinateFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    ASSERT_TRUE(f.writePoint({"12", "5000.1234", "3000.5", "101.25", "IRON PIN"}));
    // The number 12 comes a second time: each call adds a line, and none replaces an earlier line
    // with that number.
    ASSERT_TRUE(f.writePoint({"12", "5000.1234", "3000.5", "101.25", ""}));
    ASSERT_TRUE(f.writePoint({"13", "1", "2", "-999999", ""}));
    ASSERT_TRUE(f.flush());
    EXPECT_EQ(
        "12,5000.1234,3000.5,101.25,IRON PIN\r\n12,5000.1234,3000.5,101.25,\r\n13,1,2,-999999,\r\n",
        onDisk());
  }
  // The 17 bytes are the last line, 15 characters and CR LF. They still end the file after f was
  // destroyed, so closing adds nothing behind them.
  EXPECT_EQ("13,1,2,-999999,\r\n", onDisk().substr(onDisk().size() - 17));
}

TEST_F(CsvCoordinateFileTest, WrittenLinesSurviveAnAbort) {
  try {
    CsvCoordinateFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    ASSERT_TRUE(f.writePoint({"1", "2", "3", "4", "A"}));
    // Leaves the block with neither flush() nor close() called, so f's destructor alone has to
    // bring the buffered line to the disk. The catch is needed for that: C++ need not unwind the
    // stack for an exception that nothing catches.
    throw ProgramExit{0};
  } catch (const ProgramExit&) {
  }
  EXPECT_EQ("1,2,3,4,A\r\n", onDisk());
}

TEST_F(CsvCoordinateFileTest, AFailedWriteLeavesTheFileEndingWithAWholeLine) {
  const std::string line = "12,5000.1234,3000.5,101.25,IRON PIN\r\n";
  // A description from the cable may hold a line end of its own: a blank in the file.
  const std::string quoted = "12,5000.1234,3000.5,101.25,TWO LINES\r\n";
  struct Case {
    const char* name;
    std::string description;
    // A line takes 37 bytes, so the first case allows 84: two whole lines and 10 bytes of the
    // third. The last case has lines of 38 bytes and allows 108, which cuts the third line one
    // character behind the blank that replaced its line end.
    size_t room;   ///< bytes the file may grow to
    size_t whole;  ///< lines that reach the disk whole
  } cases[] = {
      {"torn third line", "IRON PIN", 2 * line.size() + 10, 2},
      {"torn first line", "IRON PIN", 10, 0},
      {"room for exactly two lines", "IRON PIN", 2 * line.size(), 2},
      {"torn behind a line end in a field", "TWO\nLINES", 2 * quoted.size() + 32, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // createForReceiving() refuses an existing file, so the one from the case before has to go. On
    // the first pass there is none, which remove() accepts without throwing.
    std::filesystem::remove(path);
    CsvCoordinateFile f;
    {
      FileSizeLimit limit(c.room);
      ASSERT_TRUE(f.createForReceiving(path));
      for (int n = 0; n < 5; ++n) {
        // Five lines come to less than 200 bytes and stay in the buffer, so these calls succeed
        // despite the limit and the failure first shows in flush().
        ASSERT_TRUE(f.writePoint({"12", "5000.1234", "3000.5", "101.25", c.description}));
      }
      EXPECT_FALSE(f.flush());
      EXPECT_NE(std::string::npos, f.error().find("File too large")) << f.error();
    }
    std::string whole;
    for (size_t n = 0; n < c.whole; ++n) whole += c.description == "IRON PIN" ? line : quoted;
    EXPECT_EQ(whole, onDisk());
    // The loss is not forgotten once flush() has told it: close() has to fail too, although the
    // torn bytes are gone from the file.
    EXPECT_FALSE(f.close());
  }
}

TEST_F(CsvCoordinateFileTest, FieldsThatNeedQuotesComeBackExactlyAndEveryPointIsOneLine) {
  struct Case {
    std::string text;  ///< as received
    std::string read;  ///< as read back
  } cases[] = {
      {"5000,5", "5000,5"},
      {"say \"hi\"", "say \"hi\""},
      {"\"", "\""},
      {"PIN, NE", "PIN, NE"},
      {"A \"QUOTE\" IN, IT", "A \"QUOTE\" IN, IT"},
      // Line ends become blanks, so that no point ever takes two lines.
      {"CR\rLF\nCRLF\r\nend", "CR LF CRLF end"},
      {"\"TWO\r\nLINES\"", "\"TWO LINES\""},
  };
  {
    CsvCoordinateFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    for (const Case& c : cases) {
      ASSERT_TRUE(f.writePoint({"1", c.text, c.text, c.text, c.text}));
    }
    ASSERT_TRUE(f.close());
  }
  std::string bytes = onDisk();
  // Seven points must give exactly seven LFs and, below, seven CRs; a line end left inside any of
  // the texts would raise a count.
  EXPECT_EQ(std::size(cases), static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  EXPECT_EQ(std::size(cases), static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r')));
  EXPECT_EQ(0u, bytes.find("1,\"5000,5\",\"5000,5\",\"5000,5\",\"5000,5\"\r\n")) << bytes;
  // The leading CR LF ties the match to the start of a line. The text stands without quotes
  // because, once its line ends are blanks, it holds nothing that csvField() quotes for; its CR LF
  // pair has become one blank, not two.
  EXPECT_NE(std::string::npos, bytes.find("\r\n1,CR LF CRLF end,CR LF CRLF end,")) << bytes;

  CsvCoordinateFile f;
  ASSERT_TRUE(f.openForSending(path));
  int64_t line = 0;
  for (const Case& c : cases) {
    CsvPointNumber n;
    PointTexts p;
    ASSERT_TRUE(f.readPointNumber(&n)) << c.read;
    ASSERT_TRUE(f.readPointFields(&p)) << c.read;
    EXPECT_EQ(++line, f.lineNumber());
    EXPECT_EQ(c.read, p.north);
    EXPECT_EQ(c.read, p.east);
    EXPECT_EQ(c.read, p.elevation);
    EXPECT_EQ(c.read, p.description);
  }
  CsvPointNumber n;
  EXPECT_FALSE(f.readPointNumber(&n));
}

TEST_F(CsvCoordinateFileTest, CreateNeverOverwrites) {
  writeFile("old");
  CsvCoordinateFile f;
  EXPECT_FALSE(f.createForReceiving(path));
  EXPECT_THAT(f.error(), testing::HasSubstr("File exists"));
  EXPECT_EQ("old", onDisk());
  // The same object is used again after its failure: an open starts afresh, so error() must now
  // give the new reason and not the one kept from createForReceiving().
  EXPECT_FALSE(f.openForSending(dir + "/MISSING.CSV"));
  EXPECT_THAT(f.error(), testing::HasSubstr("No such file"));
}

TEST_F(CsvCoordinateFileTest, ScanRange) {
  // The range comes from field 1 alone, so lines with letters for coordinates or with no comma at
  // all count too, as in the case that gives 3 and 8. headerRow speaks of the first line only and
  // is false for an empty file.
  struct Case {
    const char* bytes;
    int32_t lo, hi;
    bool headerRow = false;
  } cases[] = {
      {"3,1,1,1,\r\n1,1,1,1,\r\n7,1,1,1,\r\n5,1,1,1,\r\n", 1, 7},
      {"", 0, 0},
      // A first line that is not a point (a header row) is told and passed over.
      {"0,1,1,1,\r\n5,1,1,1,\r\n", 5, 5, true},
      {"ABC,1,1,1,\r\n5,1,1,1,\r\n", 5, 5, true},
      {"-5\r\n3\r\n", 3, 3, true},
      {"Point,North,East,Elevation,Description\r\n", 0, 0, true},
      {"4\n2\n\n-6\n0\nX\n9", 2, 9},
      // A number with a fraction is no point number: the HP-71 would read another.
      {"12.5,1,1,1,\r\n13.5\r\n", 0, 0, true},
      {"12.5,1,1,1,\r\n13.0\r\n7abc\r\n+4.\r\n", 4, 13, true},
      {" 8 ,a,b,c\r\n\"3\",x\r\n", 3, 8},
      // Numbers beyond the 32-bit range are no point numbers.
      {"5\r\n1E999\r\n", 5, 5},
      {"5\r\n2147483648\r\n2147483647\r\n", 5, 2147483647},
      // A byte-order mark before the first line.
      {"\xEF\xBB\xBF"
       "7,1,1,1,\r\n",
       7, 7},
      // A quote ends with its line: the second line of a cell is a line of its own.
      // (The second line's number stands alone: `9"` is no number the HP-71 reads as 9.)
      {"3,1,1,1,\"A\r\n9,\"\r\n4,1,1,1,\r\n", 3, 9},
  };
  for (const Case& c : cases) {
    writeFile(c.bytes);
    CsvCoordinateFile f;
    ASSERT_TRUE(f.openForSending(path));
    // Start values that no case expects, as with headerRow below, so that a scan that leaves an
    // output unset cannot pass.
    int32_t lo = -1, hi = -1;
    bool headerRow = !c.headerRow;
    ASSERT_TRUE(f.scanRange(&lo, &hi, &headerRow)) << c.bytes;
    EXPECT_EQ(c.lo, lo) << c.bytes;
    EXPECT_EQ(c.hi, hi) << c.bytes;
    EXPECT_EQ(c.headerRow, headerRow) << c.bytes;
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
      if (!f.readPointFields(&p)) {
        sent += "line " + std::to_string(f.lineNumber()) + " incomplete\n";
        continue;
      }
      sent +=
          n.text + "|" + p.north + "|" + p.east + "|" + p.elevation + "|" + p.description + "\n";
    }
    // A line with fewer than four commas has no point to send.
    EXPECT_EQ(
        "007|100.5|200.25|-9999|CORNER\n"
        "4|100.0|200.0|55.5|PIN, NE CORNER\n"
        "line 4 incomplete\n",
        sent);
  }
  CsvPointNumber n;
  // The end of the file gives false just as a failure would; the empty error() tells the two
  // apart.
  EXPECT_FALSE(f.readPointNumber(&n));
  EXPECT_EQ("", f.error());
}

TEST_F(CsvCoordinateFileTest, AQuoteNotClosedOnItsLineNeverReachesTheNextLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string read;  ///< each line: number|north|east|elevation|description, or "short"
  } cases[] = {
      {"ditto mark",
       "3,5000.3,3000.3,100.3,\"\r\n4,5000.4,3000.4,100.4,\"\r\n5,5000.5,3000.5,100.5,END\r\n",
       "3|5000.3|3000.3|100.3|\"\n4|5000.4|3000.4|100.4|\"\n5|5000.5|3000.5|100.5|END\n"},
      {"ditto mark, LF line ends", "3,1,2,3,\"\n4,5,6,7,X\n", "3|1|2|3|\"\n4|5|6|7|X\n"},
      // A spreadsheet's cell of two lines: LF inside, CR LF at the row's end.
      {"multi-line cell", "3,1,2,3,\"IRON\nPIN\"\r\n4,5,6,7,X\r\n",
       "3|1|2|3|\"IRON\n0|short\n4|5|6|7|X\n"},
      {"opening quote in a number field", "3,\"1,2,3,D\r\n4,5,6,7,X\r\n",
       "3|\"1|2|3|D\n4|5|6|7|X\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.bytes);
    // Field 1 and the fields apart, and the whole line in one.
    for (bool inOne : {false, true}) {
      SCOPED_TRACE(inOne ? "readPoint" : "readPointNumber");
      CsvCoordinateFile f;
      ASSERT_TRUE(f.openForSending(path));
      std::string read;
      CsvPointNumber n;
      PointTexts p;
      bool complete = false;
      // readPoint() sets complete itself, while after readPointNumber() it takes the
      // readPointFields() call in the body. Both ways must give the same text.
      while (inOne ? f.readPoint(&n, &p, &complete) : f.readPointNumber(&n)) {
        if (!inOne) complete = f.readPointFields(&p);
        // Uses the value, not the text: the second half of the split cell, PIN", begins with no
        // number and so shows as 0.
        read += std::to_string(n.value) + "|";
        read += complete ? p.north + "|" + p.east + "|" + p.elevation + "|" + p.description + "\n"
                         : "short\n";
      }
      EXPECT_EQ(c.read, read);
    }
  }
}

}  // namespace
