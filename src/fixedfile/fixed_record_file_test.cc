/*
 * Runs the coordinate file class against real files and compares the result byte by byte, read
 * back through a helper that bypasses the class. Receiving tests call createForReceiving(),
 * writeHeader(), then fillGap() and writePoint() for a point; records are buffered, so flush(),
 * saveProgress(), updateHeader() or close() has to come before the bytes are compared. Sending
 * tests open a file, call readHeader(), and then read points or check the layout, since positions
 * depend on the width and F found there. Most expected sizes follow from width 10: 120 header
 * bytes, 60 per record and one final blank.
 */
#include "fixedfile/fixed_record_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/number_text.h"
#include "program/program_exit.h"
#include "testing/fake_clock.h"
#include "testing/file_bytes.h"
#include "testing/file_size_limit.h"
#include "testing/fixed_file_text.h"
#include "testing/scratch_dir.h"
#include "testing/string_printer.h"

namespace {

// One whole record of 60 bytes, line end included, as fillGap() is expected to write for a skipped
// point number.
const std::string kEmpty10 = emptyRecord(10);

// The arguments come in the order of the file, L before F. Callers pad them to six and five
// characters themselves; a shorter text would shift the bytes after it.
std::string header10(const std::string& last6, const std::string& first5) {
  return fixedHeader(10, last6, first5);
}

// Each test gets its own scratch directory and a path in it, where no file exists until the test
// makes one. createForReceiving() depends on that, as it refuses an existing file.
struct FixedRecordFileTest : testing::Test {
  void SetUp() override { path = dir + "/JOB.DAT"; }

  std::string onDisk() { return readFile(path); }
  // The leading :: is needed: inside the fixture the plain name finds this one-argument member,
  // which hides the helper.
  void writeFile(const std::string& bytes) { ::writeFile(path, bytes); }
  /// Opens `path` for sending; true when it opened as a coordinate file.
  bool opensAsCoordinateFile(FixedRecordFile& f) {
    bool isCoordinateFile = false;
    // Both results count, because openForSending() also returns true for a readable file that is
    // not a coordinate file.
    return f.openForSending(path, &isCoordinateFile) && isCoordinateFile;
  }
  /// Receives one point the way a receiving transfer does.
  void receive(FixedRecordFile& f, int32_t n, double north, double east, double elevation,
               const std::string& description) {
    // fillGap() has to come first, as it sets F or writes the skipped records that give point n
    // its position. writePoint() overwrites the values it is given with the stored ones; here
    // those are the by-value parameters, so the caller's numbers stay as they were. A failed
    // ASSERT leaves this helper only, and the calling test goes on.
    std::string why;
    ASSERT_TRUE(f.fillGap(n, &why)) << why;
    ASSERT_TRUE(f.writePoint(n, &north, &east, &elevation, description, &why)) << why;
  }
  /// The same, handing back the values as stored.
  void receive(FixedRecordFile& f, int32_t n, double* north, double* east, double* elevation,
               const std::string& description) {
    std::string why;
    ASSERT_TRUE(f.fillGap(n, &why)) << why;
    ASSERT_TRUE(f.writePoint(n, north, east, elevation, description, &why)) << why;
  }

  // scratch must stay declared before dir, because members are initialised in declaration order
  // and dir takes its path from scratch.
  ScratchDir scratch;
  std::string dir = scratch.path();
  std::string path;
};

// With P = 5 and no point, L is P - 1 = 4, which marks an empty file. The size is 2 * 10 + 100
// header bytes plus the final blank, 121.
TEST_F(FixedRecordFileTest, NewFileWidth10WithoutPoints) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 5));
  ASSERT_TRUE(f.updateHeader());
  EXPECT_EQ(header10("     4", "    5") + " ", onDisk());
  EXPECT_EQ(121u, onDisk().size());
}

// At width 40 the header line has 2 * 40 + 100 = 180 bytes and a record 40 + 50 = 90. The title is
// 90 characters long, so 26 blanks put the width at offset 116, the same place as at width 10; the
// extra 60 header bytes follow it. That fixed place lets a reader find the width before it knows
// the header's length.
TEST_F(FixedRecordFileTest, NewFigureFileWidth40) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(true, 40, 1));
  receive(f, 1, 1, 2, 3, "A");
  ASSERT_TRUE(f.updateHeader());
  std::string bytes = onDisk();
  std::string title =
      "2CORD     1,    1,          Halvorine plan and profile figures uploaded from Quintavellorn";
  ASSERT_EQ(180u + 90 + 1, bytes.size());
  EXPECT_EQ(title + std::string(26, ' ') + "40" + std::string(60, ' ') + "\r\n",
            bytes.substr(0, 180));
  EXPECT_EQ("       1.00000000,       2.00000000,    3.00000,A" + std::string(39, ' ') + "\r\n ",
            bytes.substr(180));
}

// Widths 0 and 5 are raised to 10 (120 + 1 bytes) and 60 is lowered to 40 (180 + 1 bytes). The
// file is removed in each round because creating it over an existing one fails.
TEST_F(FixedRecordFileTest, WidthIsLimitedWhenWriting) {
  for (int w : {0, 5, 60}) {
    std::filesystem::remove(path);
    FixedRecordFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    ASSERT_TRUE(f.writeHeader(false, w, 1));
    ASSERT_TRUE(f.close());
    EXPECT_EQ(w < 10 ? 121u : 181u, onDisk().size()) << w;
  }
}

// After point 5 the next point N is 6, so receiving 9 first writes empty records for 6, 7 and 8.
// The descriptions show both ways of fitting to width 10: "IRON PIN" gets two blanks, the long one
// is cut to "A DESCRIPT".
TEST_F(FixedRecordFileTest, GapFillingWithRequestedFirstPoint) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 5));
  receive(f, 5, 5000.123456789, 3000.5, 101.25, "IRON PIN");
  receive(f, 9, -1, -2, -9999, "A DESCRIPTION LONGER THAN TEN");
  EXPECT_EQ(9, f.lastPoint());
  EXPECT_EQ(10, f.nextPoint());
  ASSERT_TRUE(f.updateHeader());
  EXPECT_EQ(header10("     9", "    5") +
                "    5000.12345679,    3000.50000000,  101.25000,IRON PIN  \r\n" + kEmpty10 +
                kEmpty10 + kEmpty10 +
                "      -1.00000000,      -2.00000000,-9999.00000,A DESCRIPT\r\n ",
            onDisk());
}

// Clearing F drops the requested 5, so point 7 becomes the first point and no empty records are
// written for 5 and 6. Point 9 then leaves a gap of one, record 8.
TEST_F(FixedRecordFileTest, ClearedFirstPointStartsAtTheFirstPointReceived) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 5));
  f.clearFirstPoint();
  double north7 = 10, east7 = 20, elevation7 = 0;
  receive(f, 7, &north7, &east7, &elevation7, "P7");
  // Neither value fits its field. A north has 17 characters before the comma and
  // 100000000.00000000 needs 18, so 99999999 is stored; an elevation has 11 and 100000.00000 needs
  // 12, so -9999 is stored.
  double north9 = 100000000, east9 = 20, elevation9 = 100000;
  receive(f, 9, &north9, &east9, &elevation9, "P9");
  ASSERT_TRUE(f.updateHeader());
  EXPECT_EQ(7, f.firstPoint());
  EXPECT_EQ(header10("     9", "    7") +
                "      10.00000000,      20.00000000,    0.00000,P7        \r\n" + kEmpty10 +
                "99999999.00000000,      20.00000000,-9999.00000,P9        \r\n ",
            onDisk());
  // The values handed back are the stored ones, which the listing shows.
  EXPECT_EQ(10, north7);
  EXPECT_EQ(0, elevation7);
  EXPECT_EQ(99999999, north9);
  EXPECT_EQ(20, east9);
  EXPECT_EQ(-9999, elevation9);
}

// In the first pass F is written even while it is 0. L keeps the 4 that writeHeader() set, since
// clearFirstPoint() changes F alone.
TEST_F(FixedRecordFileTest, ListingOnAndNoPointReceived) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 5));
  f.clearFirstPoint();
  ASSERT_TRUE(f.updateHeader());
  EXPECT_EQ(header10("     4", "    0") + " ", onDisk());
}

TEST_F(FixedRecordFileTest, WritePointHandsBackTheStoredValues) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 1));
  std::string why;
  ASSERT_TRUE(f.fillGap(1, &why));
  // The minus sign takes up room too: -10000000.00000000 has 18 characters for a field of 17, and
  // -999999.00000 has 13 for one of 11. The north that does not fit becomes positive 99999999,
  // whatever its sign was.
  double north = -10000000, east = 12.5, elevation = -999999;
  ASSERT_TRUE(f.writePoint(1, &north, &east, &elevation, "", &why));
  EXPECT_EQ(99999999, north);
  EXPECT_EQ(12.5, east);
  EXPECT_EQ(-9999, elevation);
}

TEST_F(FixedRecordFileTest, RewriteChangesOnlyItsOwnRecordAndLaterPassesOnlyL) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 12));
  // Points 12 to 15 fill four records, and updateHeader() below ends the first pass. From then on
  // a cleared F must no longer reach the header.
  for (int n = 12; n <= 15; ++n) receive(f, n, n, n, n, "P");
  ASSERT_TRUE(f.updateHeader());
  std::string before = onDisk();

  // A later pass sends 13 again and then 4711.
  receive(f, 13, 1.5, 2.5, 3.5, "AGAIN");
  std::string afterRewrite = before;
  // Point 13 is the second record, at 120 + (13 - 12) * 60 = 180. Sending it again lies below N,
  // so no gap is filled and L stays 15.
  afterRewrite.replace(120 + 60, 60,
                       "       1.50000000,       2.50000000,    3.50000,AGAIN     \r\n");
  ASSERT_TRUE(f.flush());
  EXPECT_EQ(afterRewrite, onDisk());
  EXPECT_EQ(15, f.lastPoint());

  // The gap from 16 to 4710 is filled with empty records, giving 4711 - 12 + 1 = 4700 records in
  // all. This has to come before F is cleared, because with F at 0 point 4711 would become the
  // first point.
  receive(f, 4711, 1, 1, 1, "");
  f.clearFirstPoint();  // must not reach the header in a later pass
  ASSERT_TRUE(f.updateHeader());
  std::string bytes = onDisk();
  EXPECT_EQ("2CORD  4711,   12,", bytes.substr(0, 18));
  EXPECT_EQ(121u + (4711 - 12 + 1) * 60, bytes.size());
  // The first 18 bytes hold the signature, L and F and are compared above. The rest of the header
  // and the four early records, up to byte 360, must be unchanged.
  EXPECT_EQ(afterRewrite.substr(18, 120 + 4 * 60 - 18), bytes.substr(18, 120 + 4 * 60 - 18));
}

// The refusals cover both ends of the range: a number below F would fall into the header area, and
// one above 999999 would not fit the six digits of L. The flush after the loop shows that no bytes
// were left waiting in the buffer, and lastPoint() that the counters did not move.
TEST_F(FixedRecordFileTest, PointsWithoutAPlaceAreNotStored) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 5));
  receive(f, 5, 1, 1, 1, "");
  ASSERT_TRUE(f.flush());
  std::string before = onDisk();
  struct Case {
    int32_t n;
    const char* message;
  } cases[] = {
      {4, "Point 4 lies below the file's first point 5 and is not stored."},
      {0, "Point 0 has no place in the PC file and is not stored."},
      {-3, "Point -3 has no place in the PC file and is not stored."},
      {1000000, "Point 1000000 is above 999999 and is not stored."},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(f.fillGap(c.n, &why));
    EXPECT_EQ(c.message, why);
    double v = 1;
    // writePoint() has to refuse the point on its own as well, even when a caller ignores what
    // fillGap() answered.
    EXPECT_FALSE(f.writePoint(c.n, &v, &v, &v, "X", &why));
  }
  ASSERT_TRUE(f.flush());
  EXPECT_EQ(before, onDisk());
  EXPECT_EQ(5, f.lastPoint());

  // Without a first point, the first point received must fit its header field.
  f.clearFirstPoint();
  std::string why;
  // 100000 is a valid point number, but with F at 0 it would become the first point, and F has
  // five digits in the header. writeHeader() keeps the same limit for P.
  EXPECT_FALSE(f.fillGap(100000, &why));
  EXPECT_EQ("Point 100000 cannot begin the PC file (at most 99999) and is not stored.", why);
  EXPECT_FALSE(f.writeHeader(false, 10, 100000));
}

TEST_F(FixedRecordFileTest, EverythingWrittenSurvivesAnAbort) {
  try {
    // The object lives inside the try block, so the exception destroys it before the handler runs.
    // Its destructor closes the file, which writes out the buffered records and then the header.
    // Point 3 also brings an empty record for 2, hence three records.
    FixedRecordFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    ASSERT_TRUE(f.writeHeader(false, 10, 1));
    receive(f, 1, 1, 1, 1, "");
    receive(f, 3, 1, 1, 1, "");
    throw ProgramExit{0};
  } catch (const ProgramExit&) {
  }
  // Every point is in the file, and the header names them.
  std::string bytes = onDisk();
  EXPECT_EQ(121u + 3 * 60, bytes.size());
  EXPECT_EQ(header10("     3", "    1"), bytes.substr(0, 120));
}

TEST_F(FixedRecordFileTest, SavedProgressIsInTheFileWhileItIsOpen) {
  FixedRecordFile f;
  ASSERT_TRUE(f.createForReceiving(path));
  ASSERT_TRUE(f.writeHeader(false, 10, 5));
  // Until the first update the header holds blanks in place of L and F, so it names no record.
  // Both the header line and the final blank are already visible to another reader of the file.
  EXPECT_EQ(header10("      ", "     ") + " ", onDisk());
  receive(f, 5, 1, 1, 1, "");
  receive(f, 6, 1, 1, 1, "");
  ASSERT_TRUE(f.saveProgress());
  std::string bytes = onDisk();
  EXPECT_EQ(header10("     6", "    5"), bytes.substr(0, 120));
  EXPECT_EQ(121u + 2 * 60, bytes.size());
}

// Whichever call ends the transfer, it must report the failure and still leave a header that names
// whole records only. With a limit of 120 + 240 + 30 = 390 bytes the fifth record is cut in half,
// so L must be 4 although ten points were received.
TEST_F(FixedRecordFileTest, AfterAFailedWriteTheHeaderNamesOnlyWholeRecords) {
  // Room for the header and four records, and part of the fifth.
  const size_t room = 120 + 4 * 60 + 30;
  struct Case {
    const char* name;
    bool (*end)(FixedRecordFile&);
  } cases[] = {
      {"pass end", [](FixedRecordFile& f) { return f.updateHeader(); }},
      {"saved progress", [](FixedRecordFile& f) { return f.saveProgress(); }},
      {"close", [](FixedRecordFile& f) { return f.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    FixedRecordFile f;
    {
      FileSizeLimit limit(room);
      ASSERT_TRUE(f.createForReceiving(path));
      ASSERT_TRUE(f.writeHeader(false, 10, 1));
      // These calls succeed in spite of the limit, because 600 bytes of records are still held in
      // the buffer. The failure shows up in the call below that hands them to the system.
      for (int n = 1; n <= 10; ++n) receive(f, n, n, n, n, "P");
      EXPECT_FALSE(c.end(f));
      EXPECT_NE(std::string::npos, f.error().find("File too large")) << f.error();
    }
    std::string bytes = onDisk();
    // The limit has been lifted by now but f is still open, so the bytes are examined before its
    // destructor closes the file.
    EXPECT_EQ(room, bytes.size());
    EXPECT_EQ(header10("     4", "    1"), bytes.substr(0, 120));
  }
}

TEST_F(FixedRecordFileTest, Signature) {
  struct Case {
    const char* bytes;
    bool isCoordinateFile;
  } cases[] = {
      {"2CORD", true}, {"COORD     1,    1,", true}, {"2cord     1,    1,", false}, {"2COR", false},
      {"", false},
  };
  // A file shorter than the signature, even an empty one, opens without error and is simply no
  // coordinate file. The comparison is case-sensitive, so "2cord" is refused.
  for (const Case& c : cases) {
    writeFile(c.bytes);
    FixedRecordFile f;
    // Starting from the opposite of the expected answer makes the test fail if the call leaves the
    // flag untouched.
    bool isCoordinateFile = !c.isCoordinateFile;
    EXPECT_TRUE(f.openForSending(path, &isCoordinateFile)) << c.bytes;
    EXPECT_EQ(c.isCoordinateFile, isCoordinateFile) << c.bytes;
  }
  FixedRecordFile f;
  bool isCoordinateFile = true;
  EXPECT_FALSE(f.openForSending(dir + "/MISSING.DAT", &isCoordinateFile));
  EXPECT_THAT(f.error(), testing::HasSubstr("No such file"));
}

TEST_F(FixedRecordFileTest, HeaderFields) {
  // Blank number fields read as 0, and blanks on either side of a digit do not matter. A width of
  // 0, blanks or a negative number gives 10, while 7 is kept: the limits of 10 to 40 apply to
  // writing. A last point too large for 32 bits, 1E99, stops at 2147483647 instead of wrapping
  // round.
  struct Case {
    const char* last6;
    const char* first5;
    const char* width2;
    int width;
    int32_t first, last;
  } cases[] = {
      {"  4711", "   12", "25", 25, 12, 4711},
      {"      ", "     ", "  ", 10, 0, 0},
      {"     9", "    1", " 0", 10, 1, 9},
      {"    9 ", " 1   ", "7 ", 7, 1, 9},
      {"  1E99", "   -3", "-5", 10, -3, 2147483647},
      // Every column of the fields counts: six digits of last point, five of
      // first point.
      {"999999", "99999", "40", 40, 99999, 999999},
      {"123456", "12345", "16", 16, 12345, 123456},
  };
  for (const Case& c : cases) {
    // The fields up to the second comma take 5 + 6 + 1 + 5 + 1 = 18 bytes, so 98 blanks bring the
    // width to offset 116, and CR LF ends the line at byte 120.
    std::string h = "2CORD" + std::string(c.last6) + "," + c.first5 + "," + std::string(98, ' ') +
                    c.width2 + "\r\n ";
    writeFile(h);
    FixedRecordFile f;
    ASSERT_TRUE(opensAsCoordinateFile(f));
    FixedHeader header;
    ASSERT_TRUE(f.readHeader(&header));
    EXPECT_EQ(c.width, header.width) << h;
    EXPECT_EQ(c.first, header.first) << h;
    EXPECT_EQ(c.last, header.last) << h;
  }
}

// The file begins at 10 but 12 is the first point received, so 10 and 11 are written as empty
// records. The inner block destroys the writing object, closing the file before it is opened for
// sending.
TEST_F(FixedRecordFileTest, RoundTripGivesTheTextsToSend) {
  {
    FixedRecordFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    ASSERT_TRUE(f.writeHeader(false, 16, 10));
    receive(f, 12, 5000.123456789, 3000.5, 101.25, "IRON PIN");
    receive(f, 13, -123.5, 0.25, -9999, "");
    receive(f, 14, 1, 2, numericValue("1E999"), "THE DESCRIPTION IS CUT");
    ASSERT_TRUE(f.updateHeader());
  }
  FixedRecordFile f;
  ASSERT_TRUE(opensAsCoordinateFile(f));
  FixedHeader header;
  ASSERT_TRUE(f.readHeader(&header));
  EXPECT_EQ(16, header.width);
  EXPECT_EQ(10, header.first);
  EXPECT_EQ(14, header.last);
  // Point -12 gives the record of 12, so the sign is ignored when a point is looked up. The
  // largest 32-bit number tests the position arithmetic: (2147483647 - 10) * 66 needs 64 bits. The
  // smallest has no positive counterpart in 32 bits, and is written as a subtraction because
  // 2147483648 does not fit an int.
  struct Case {
    int32_t n;
    const char *north, *east, *elevation, *description;
  } cases[] = {
      {10, "0.00000000", "0.00000000", "-9999.00000", "                "},
      {12, "5000.12345679", "3000.50000000", "101.25000", "IRON PIN        "},
      {-12, "5000.12345679", "3000.50000000", "101.25000", "IRON PIN        "},
      {13, "-123.50000000", "0.25000000", "-9999.00000", "                "},
      {14, "1.00000000", "2.00000000", "-9999.00000", "THE DESCRIPTION "},
      // No record in the file: below F, beyond L and the end of the file.
      {9, "0.00000000", "0.00000000", "-9999.00000", "                "},
      {15, "0.00000000", "0.00000000", "-9999.00000", "                "},
      {2147483647, "0.00000000", "0.00000000", "-9999.00000", "                "},
      {-2147483647 - 1, "0.00000000", "0.00000000", "-9999.00000", "                "},
  };
  for (const Case& c : cases) {
    PointTexts p;
    ASSERT_TRUE(f.readPoint(c.n, &p));
    EXPECT_EQ(c.north, p.north) << c.n;
    EXPECT_EQ(c.east, p.east) << c.n;
    EXPECT_EQ(c.elevation, p.elevation) << c.n;
    EXPECT_EQ(c.description, p.description) << c.n;
  }
}

TEST_F(FixedRecordFileTest, RecordsOfALargeFileReadInAnyOrder) {
  // More records than one read of the file takes, read forwards, backwards
  // and by jumps: each gives its own texts.
  const int32_t n = 9000;
  {
    // At width 12 a record has 62 bytes, so 9000 of them take 558000 bytes, more than two
    // read-ahead blocks of 262144.
    FixedRecordFile f;
    ASSERT_TRUE(f.createForReceiving(path));
    ASSERT_TRUE(f.writeHeader(false, 12, 1));
    for (int32_t i = 1; i <= n; ++i) receive(f, i, i, 2.0 * i, 100, "P" + std::to_string(i));
    ASSERT_TRUE(f.updateHeader());
  }
  FixedRecordFile f;
  ASSERT_TRUE(opensAsCoordinateFile(f));
  FixedHeader header;
  ASSERT_TRUE(f.readHeader(&header));
  std::vector<int32_t> order;
  for (int32_t i = 1; i <= n; ++i) order.push_back(i);
  for (int32_t i = n; i >= 1; --i) order.push_back(i);
  // The jumps go to 1, 4100 and 8199. Point n + 1 has no record, and reading n straight after it
  // checks that such a miss does not disturb the next read.
  for (int32_t i = 1; i <= n; i += 4099) order.push_back(i);
  order.push_back(n + 1);
  order.push_back(n);
  for (int32_t i : order) {
    PointTexts p;
    ASSERT_TRUE(f.readPoint(i, &p));
    std::string north = i > n ? "0.00000000" : std::to_string(i) + ".00000000";
    std::string description = i > n ? "" : "P" + std::to_string(i);
    description.resize(12, ' ');
    ASSERT_EQ(north, p.north) << i;
    ASSERT_EQ(description, p.description) << i;
  }
}

// The two kinds of file differ in their header text, which readHeader() turns into the figures
// flag. The file is closed and removed after each round, since the next one creates it anew.
TEST_F(FixedRecordFileTest, HeaderTellsFigureFilesFromCoordinateFiles) {
  for (bool figures : {false, true}) {
    {
      FixedRecordFile f;
      ASSERT_TRUE(f.createForReceiving(path));
      ASSERT_TRUE(f.writeHeader(figures, 10, 1));
      ASSERT_TRUE(f.close());
    }
    FixedRecordFile f;
    ASSERT_TRUE(opensAsCoordinateFile(f));
    FixedHeader header;
    ASSERT_TRUE(f.readHeader(&header));
    EXPECT_EQ(figures, header.figures);
    f.close();
    std::remove(path.c_str());
  }
}

TEST_F(FixedRecordFileTest, TruncatedLastRecordReadsAsEmpty) {
  std::string rec = "       1.00000000,       2.00000000,    3.00000,PIN       \r\n";
  // The header claims two records, but the second has 30 of its 60 bytes. A partly present record
  // is treated as missing: readPoint() succeeds and gives the empty texts rather than half of the
  // fields.
  writeFile(header10("     2", "    1") + rec + rec.substr(0, 30));
  FixedRecordFile f;
  ASSERT_TRUE(opensAsCoordinateFile(f));
  FixedHeader header;
  ASSERT_TRUE(f.readHeader(&header));
  PointTexts p;
  ASSERT_TRUE(f.readPoint(1, &p));
  EXPECT_EQ("1.00000000", p.north);
  ASSERT_TRUE(f.readPoint(2, &p));
  EXPECT_EQ("0.00000000", p.north);
}

TEST_F(FixedRecordFileTest, FigureWidthPlacesRecordsAsIfWidth10) {
  // A file whose header claims width 20 but whose records are 60 bytes long.
  std::string h = header10("     2", "    1");
  // Offset 116 is where the two width digits stand.
  h.replace(116, 2, "20");
  std::string rec1 = "       1.00000000,       2.00000000,    3.00000,FIRST     \r\n";
  std::string rec2 = "       4.00000000,       5.00000000,    6.00000,SECOND    \r\n";
  writeFile(h + rec1 + rec2 + " ");
  FixedRecordFile f;
  ASSERT_TRUE(opensAsCoordinateFile(f));
  FixedHeader header;
  ASSERT_TRUE(f.readHeader(&header));
  // This changes where records are looked for, not how much description is read. Record 2 is now
  // sought at 120 + 60 = 180; by the header's width of 20 it would be at 140 + 70 = 210.
  f.useFigureWidth();
  PointTexts p;
  ASSERT_TRUE(f.readPoint(2, &p));
  EXPECT_EQ("4.00000000", p.north);
  EXPECT_EQ(20u, p.description.size());
  // Twenty characters are read where the record holds ten, so the text runs on through the line
  // end and the final blank. The file ends after those 13 bytes, and the text is still 20 long.
  EXPECT_EQ("SECOND    \r\n ", p.description.substr(0, 13));
}

TEST_F(FixedRecordFileTest, SendingFileIsNeverWritten) {
  writeFile(header10("     0", "    1") + " ");
  FixedRecordFile f;
  ASSERT_TRUE(opensAsCoordinateFile(f));
  // A file opened for sending refuses the write itself and gives the reason in error().
  EXPECT_FALSE(f.writeHeader(false, 10, 1));
  EXPECT_THAT(f.error(), testing::HasSubstr("reading only"));
}

/// The text with every CR LF turned into LF, as a line-end converter leaves it.
std::string lfOnly(std::string text) {
  // Each round removes one CR and searches again from the start, until no CR LF is left.
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

TEST_F(FixedRecordFileTest, TheLayoutIsCheckedWhereTheWidthPutsTheLineEnds) {
  const std::string rec1 = "       1.00000000,       2.00000000,    3.00000,FIRST     \r\n";
  const std::string rec2 = "       4.00000000,       5.00000000,    6.00000,SECOND    \r\n";
  const std::string rec3 = "       7.00000000,       8.00000000,    9.00000,THIRD     \r\n";
  auto withWidth = [](std::string header, const char* w) { return header.replace(116, 2, w); };
  std::string coord = header10("     3", "    1");
  coord.replace(0, 5, "COORD");
  std::string noLineEnd = header10("     0", "    1");
  noLineEnd.replace(118, 2, "  ");
  // Byte numbers in the causes count from 1, so "byte 120" is the last byte of a width 10 header
  // line. Where a record has lost its CR, the added blank brings it back to 60 bytes; otherwise it
  // would count as cut short and not be checked. With blank F and L, both 0, the highest point on
  // file is -1, so no record is looked at. A record that is one byte short shifts its end from 240
  // to 239.
  struct Case {
    const char* name;
    std::string bytes;
    bool figures;
    const char* cause;
  } cases[] = {
      {"right layout", header10("     3", "    1") + rec1 + rec2 + rec3 + " ", false, ""},
      {"no record yet", header10("      ", "     ") + " ", false, ""},
      {"old signature", coord + rec1 + rec2 + rec3 + " ", false, ""},
      {"records past L are not read", header10("     1", "    1") + rec1 + lfOnly(rec2) + " ",
       false, ""},
      {"last record cut short", header10("     2", "    1") + rec1 + rec2.substr(0, 30), false, ""},
      {"shorter than its header line", header10("     3", "    1").substr(0, 100), false, ""},
      {"every line converted to LF", lfOnly(header10("     3", "    1") + rec1 + rec2 + rec3) + " ",
       false, "its lines end in LF only, not in CR LF"},
      {"records converted to LF", header10("     3", "    1") + lfOnly(rec1 + rec2 + rec3) + " ",
       false, "its lines end in LF only, not in CR LF"},
      {"one record converted", header10("     3", "    1") + rec1 + rec2 + lfOnly(rec3) + " ",
       false, "its lines end in LF only, not in CR LF"},
      {"width field larger than the lines",
       withWidth(header10("     3", "    1"), "16") + rec1 + rec2, false,
       "its header line ends at byte 120, not at byte 132 where width 16 puts it"},
      {"records longer than the width",
       header10("     2", "    1") + "  " + rec1 + "  " + rec2 + " ", false,
       "the record of point 1 ends at byte 182, not at byte 180 where width 10 puts it"},
      {"a record one byte short", header10("     3", "    1") + rec1 + rec2.substr(1) + rec3 + " ",
       false, "the record of point 2 ends at byte 239, not at byte 240 where width 10 puts it"},
      {"no line end at all", noLineEnd + " ", false,
       "its header line has no line end at byte 120, where width 10 puts it"},
      // A figure transfer finds the records as in a file of width 10.
      {"figure file, width field 20",
       withWidth(header10("     2", "    1"), "20") + rec1 + rec2 + " ", true, ""},
      {"coordinate file of width 20 sent as figures",
       fixedHeader(20, "     1", "    1") +
           fixedRecord("1.00000000", "2.00000000", "3.00000", std::string(20, 'D')) + " ",
       true, "its header line ends at byte 140, not at byte 120 where width 10 puts it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.bytes);
    FixedRecordFile f;
    ASSERT_TRUE(opensAsCoordinateFile(f));
    FixedHeader header;
    ASSERT_TRUE(f.readHeader(&header));
    // This has to follow readHeader() and precede the check, which expects line ends at the
    // positions of the width in force.
    if (c.figures) f.useFigureWidth();
    std::string cause = "?";
    // The result is true even for a wrong layout, as false is kept for a file that cannot be read.
    // The finding is in the cause, preset to "?" so that an untouched string does not pass for "".
    EXPECT_TRUE(f.checkLayout(&cause));
    EXPECT_EQ(c.cause, cause);
  }
}

// The 10000 records take about 600000 bytes, over two read-ahead blocks, and only the last is
// wrong, so the check has to get to the end to find it.
TEST_F(FixedRecordFileTest, TheLayoutCheckReadsEveryRecordOfALargeFile) {
  // More records than one read takes, the last one converted.
  const int n = 10000;
  std::string records;
  for (int i = 1; i < n; ++i) records += emptyRecord(10);
  std::string last = std::to_string(n);
  // The number is padded to the six characters of L. The converted record has 59 bytes, and the
  // blanks after it make its 60-byte place complete, so that it counts as being in the file.
  writeFile(header10(std::string(6 - last.size(), ' ') + last, "    1") + records +
            lfOnly(emptyRecord(10)) + "  ");
  FixedRecordFile f;
  ASSERT_TRUE(opensAsCoordinateFile(f));
  FixedHeader header;
  ASSERT_TRUE(f.readHeader(&header));
  std::string cause;
  EXPECT_TRUE(f.checkLayout(&cause));
  EXPECT_EQ("its lines end in LF only, not in CR LF", cause);
}

}  // namespace
