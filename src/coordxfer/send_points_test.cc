/*
 * Runs whole send passes against a scripted HP-71 and a scripted operator, and compares the wire
 * traffic and the screen with exact texts. The job tests write a PC file into a scratch directory,
 * queue the expected exchanges and the typed answers, and only then start a fixed or CSV job,
 * because the job runs to its end inside one call. The remaining tests call preparePointForLink
 * directly, or take the job files through counting and reading without a link, so that a count can
 * be held against the points a pass then hands out.
 */
#include "coordxfer/send_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "coordxfer/coord_file_memory.h"
#include "coordxfer/csv_job_file.h"
#include "coordxfer/fixed_job_file.h"
#include "pcfiles/pc_file_name.h"
#include "testing/coordinate_test_support.h"

namespace {

/// Points 1 to 5 with width 10; 2 and 4 are empty records.
std::string fixedSource() {
  // The elevations sit on both sides of the limit: point 3 holds exactly -9999 and goes out as
  // -999999, while point 5 holds -9998.5 and goes out as it is.
  return fixedHeader(10, "     5", "    1") +
         fixedRecord("5000.12345679", "3000.50000000", "101.25000", "IRON PIN  ") +
         emptyRecord(10) + fixedRecord("1.00000000", "2.00000000", "-9999.00000", "          ") +
         emptyRecord(10) + fixedRecord("3.00000000", "4.00000000", "-9998.50000", "X         ") +
         " ";
}

// At width 5 the description "IRON PIN" goes out as "IRON ". The padding of the record is dropped
// when the file is read and the cut to the HP-71's width comes after that, so the blank at the cut
// stays.
TEST(SendPointsTest, FixedFileSkipsEmptyRecordsExceptInFigureJobs) {
  const struct {
    bool figures;
    int32_t hp71Count;
    int16_t hp71Width;
    std::string command;
    // In wire order: five values for each point of a point job, four for each point of a figure
    // job.
    std::vector<std::string> values;
  } cases[] = {
      {false,
       10,
       5,
       "5",
       {"1", "5000.12345679", "3000.50000000", "101.25000", "IRON ", "3", "1.00000000",
        "2.00000000", "-999999", "", "5", "3.00000000", "4.00000000", "-9998.50000", "X"}},
      // Figures: every record of F..L goes, without descriptions, whatever the HP-71 holds.
      {true, 3, 40, "10", {"1", "5000.12345679", "3000.50000000", "101.25000",
                           "2", "0.00000000",    "0.00000000",    "-999999",
                           "3", "1.00000000",    "2.00000000",    "-999999",
                           "4", "0.00000000",    "0.00000000",    "-999999",
                           "5", "3.00000000",    "4.00000000",    "-9998.50000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ScratchDir dir;
    dir.write("IN.CRD", fixedSource());
    TestProgram t;
    CoordFileMemory memory;
    t.ctx.status = {"JOB", c.hp71Count, c.hp71Width, "?"};
    // The script follows the order of sendPoints: the command, the values, then the "?" that ends
    // the pass.
    std::vector<Exchange> script = {{c.command + "\r\n", "NEXT\r\n"}};
    addPacedValues(&script, c.values);
    script.push_back({"?\r\n", "", true});
    ScriptedHp71 wire(t, script);
    t.console.typeLine("");
    // Typed in lower case although the file is IN.CRD; the job has to find it all the same.
    t.console.typeLine("in.crd");
    // A figure job asks for no bounds and no further pass. Answers queued for it would be left
    // over and fail the scriptUsedUp check.
    if (!c.figures) {
      t.console.typeLine("");
      t.console.typeLine("");
      t.console.type("N");
    }
    EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Send, c.figures); }));
    EXPECT_EQ("", wire.mismatches());
    EXPECT_TRUE(t.console.scriptUsedUp());
    // Sending only reads: the PC file must come out byte for byte as it went in.
    EXPECT_EQ(fixedSource(), dir.read("IN.CRD"));
  }
}

// The HP-71's width of 40 exceeds the file's 10, so nothing is cut and the description shows
// without its padding.
TEST(SendPointsTest, FixedSendShowsEveryValueAndTheDescription) {
  ScratchDir dir;
  dir.write("IN.CRD", fixedSource());
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 10, 40, "?"};
  std::vector<Exchange> script = {{"5\r\n", "NEXT\r\n"}};
  addPacedValues(&script, {"1", "5000.12345679", "3000.50000000", "101.25000", "IRON PIN"});
  script.push_back({"?\r\n", "", true});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("in.crd");
  t.console.typeLine("");
  // The last point is 1, which keeps the pass to a single record.
  t.console.typeLine("1");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::vector<std::string>& s = t.console.screens();
  // Counted from the end, because the screens before the range questions are of no interest here.
  // The last screen asks about another pass, and the one before it belongs to the pass itself.
  EXPECT_EQ("Enter first point to transfer (default = 1) > \n", s[s.size() - 4]);
  // The command and the closing "?" are missing from this text because sendPoints sends them
  // without printing them; only the point's values are echoed.
  EXPECT_EQ("1\n5000.12345679\n3000.50000000\n101.25000\nIRON PIN\n", s[s.size() - 2]);
}

// The HP-71 holds 10 points, so the default range is 3 to 10 and point 12 stays out. Its width of
// 8 cuts "CORNER, NE" to "CORNER, ", and the blanks after "PIN" go out, unlike the padding of a
// fixed file.
TEST(SendPointsTest, CsvLinesGoInFileOrderAsReadOutsideTheRangeSkipped) {
  ScratchDir dir;
  // Only the first four commas separate fields, so the comma in "CORNER, NE" belongs to the
  // description. The elevations -9999 and -10000.5 both go out as -999999.
  dir.write("IN.CSV",
            "3,1.5,2.5,-9999,CORNER, NE\r\n12,1,2,3,OUT\r\n007,100.5,200.25,55.5,PIN  \r\n"
            "5,1,2,-10000.5,\r\n");
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 10, 8, "?"};
  std::vector<Exchange> script = {{"5\r\n", "NEXT\r\n"}};
  // A point number goes out as the whole number the range holds.
  addPacedValues(&script, {"3", "1.5", "2.5", "-999999", "CORNER, ", "7", "100.5", "200.25", "55.5",
                           "PIN  ", "5", "1", "2", "-999999", ""});
  script.push_back({"?\r\n", "", true});
  // A later pass whose range holds no line sends the command and the end marker only.
  script.push_back({"5\r\n", "NEXT\r\n"});
  // sendPoints sends the marker after its loop whether or not a point went out, so even an empty
  // pass is closed for the HP-71.
  script.push_back({"?\r\n", "", true});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("in.csv");
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("Y");
  // The second pass starts at 4 and leaves the last point empty. Points 5 and 7 would lie in 4 to
  // 10, so the empty pass expected here also shows that the default of 10 is not offered again.
  t.console.typeLine("4");
  t.console.typeLine("");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_THAT(t.console.transcript(), testing::HasSubstr("[CLS]\nScanning IN.CSV\n"));
  // The bounds: the scan's lowest point to the HP-71's count.
  EXPECT_THAT(t.console.transcript(),
              testing::HasSubstr("Enter last point to transfer (default = 10) > \n"));
  // Each pass tells what it sent: the lowest and highest number, whatever
  // their order in the file, and a pass without a line says so.
  EXPECT_THAT(t.console.transcript(),
              testing::HasSubstr("[CLS]\n3 points, 3 to 7, sent from IN.CSV to the HP-71.\n\n"
                                 "Do you wish to transfer more? (Y/N)\n"));
  EXPECT_THAT(t.console.transcript(),
              testing::HasSubstr("[CLS]\nNo points sent from IN.CSV to the HP-71.\n\n"
                                 "Do you wish to transfer more? (Y/N)\n"));
  // The progress line counts the file's points in each pass's range.
  EXPECT_THAT(t.console.progress(), testing::Contains("Sending IN.CSV: 0 of 3 points, 0%"));
  // With a total of 0 there is no share to show, so the line gives the count alone, without "of"
  // or a percentage.
  EXPECT_THAT(t.console.progress(), testing::Contains("Sending IN.CSV: 0 points"));
}

// The range comes from scanning the file, 2 to 40, and not from the HP-71: point 40 goes out
// although the HP-71 reports a count of 10.
TEST(SendPointsTest, CsvFigureJobSendsTheScannedRangeWithoutDescriptions) {
  ScratchDir dir;
  dir.write("FIG.CSV", "2,1,1,0,\r\n40,2,2,0,\r\n");
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 10, 0, "?"};
  std::vector<Exchange> script = {{"10\r\n", "NEXT\r\n"}};
  addPacedValues(&script, {"2", "1", "1", "0", "40", "2", "2", "0"});
  script.push_back({"?\r\n", "", true});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.type("Y");  // no descriptor file: go on
  t.console.typeLine("fig.csv");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Send, true); }));
  EXPECT_EQ("", wire.mismatches());
  // The job leaves the scanned bounds in the memory object, which outlives it.
  EXPECT_EQ(2, memory.coordFileFirstPoint);
  EXPECT_EQ(40, memory.coordFileLastPoint);
}

// Checks the order of the steps as well as their results. With "\0\0IRON PIN" and width 4,
// dropping the NULs first gives "IRON"; cutting first would leave "IR". A CR LF pair gives one
// blank, not two.
TEST(SendPointsTest, EveryTextGoesOutOnOneLineWithoutNuls) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    PointTexts read;
    size_t width;
    PointTexts sent;
    // The changes to be reported. Replacing the elevation or cutting the description sets neither
    // flag, as the "no elevation" and "description cut" cases show.
    bool lineEnds, nuls;
  } cases[] = {
      {"plain",
       {"7", "1.5", "2.5", "3.5", "IRON PIN"},
       16,
       {"7", "1.5", "2.5", "3.5", "IRON PIN"},
       false,
       false},
      {"no elevation",
       {"7", "1", "2", "-9999.00000", "X"},
       16,
       {"7", "1", "2", "-999999", "X"},
       false,
       false},
      {"description cut",
       {"7", "1", "2", "3", "IRON PIN"},
       5,
       {"7", "1", "2", "3", "IRON "},
       false,
       false},
      {"LF in a description",
       {"7", "1", "2", "3", "TWO\nLINES"},
       16,
       {"7", "1", "2", "3", "TWO LINES"},
       true,
       false},
      {"CR LF in every field",
       {"7\r\n", "1\r\n", "2\r", "3\n", "\r\nX"},
       16,
       {"7 ", "1 ", "2 ", "3 ", " X"},
       true,
       false},
      // The description is cut to the width as the HP-71 gets it.
      {"NULs before the cut",
       {"7", "1", "2", "3", "\0\0IRON PIN"s},
       4,
       {"7", "1", "2", "3", "IRON"},
       false,
       true},
      {"NUL in a number",
       {"1\0"s
        "2",
        "1", "2", "3", ""},
       16,
       {"12", "1", "2", "3", ""},
       false,
       true},
      // The elevation rule sees the value as it goes out.
      {"NUL inside the elevation",
       {"7", "1", "2",
        "-99\0"s
        "99",
        ""},
       16,
       {"7", "1", "2", "-999999", ""},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // preparePointForLink rewrites its argument in place, so each case works on a copy.
    PointTexts p = c.read;
    LinkChanges changes = preparePointForLink(&p, c.width);
    EXPECT_EQ(c.sent.number, p.number);
    EXPECT_EQ(c.sent.north, p.north);
    EXPECT_EQ(c.sent.east, p.east);
    EXPECT_EQ(c.sent.elevation, p.elevation);
    EXPECT_EQ(c.sent.description, p.description);
    EXPECT_EQ(c.lineEnds, changes.lineEnds);
    EXPECT_EQ(c.nuls, changes.nuls);
  }
}

// Point 4 has a line end too, but point 2 has already told of that kind, so a pass shows two
// notices for three changed points.
TEST(SendPointsTest, ValuesChangedToGoOutAreToldOncePerKindAndPass) {
  using namespace std::string_literals;
  // Each escape counts as one character, so the descriptions still fill their width of 10. The s
  // suffix on point 3 keeps the text after the NUL, which a plain literal would lose on conversion
  // to a string.
  ScratchDir dir;
  // Points 1 to 4, width 10: 2 and 4 hold line ends, 3 a NUL.
  dir.write("IN.CRD", fixedHeader(10, "     4", "    1") +
                          fixedRecord("1.00000000", "1.00000000", "1.00000", "A         ") +
                          fixedRecord("2.00000000", "2.00000000", "2.00000", "B\nB       ") +
                          fixedRecord("3.00000000", "3.00000000", "3.00000", "C\0C       "s) +
                          fixedRecord("4.00000000", "4.00000000", "4.00000", "D\r\nD      ") + " ");
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 10, 10, "?"};
  std::vector<Exchange> script;
  // Both passes expect the same traffic; only the screen could show a difference between them.
  for (int pass = 0; pass < 2; ++pass) {
    script.push_back({"5\r\n", "NEXT\r\n"});
    addPacedValues(&script, {"1", "1.00000000", "1.00000000", "1.00000", "A",
                             "2", "2.00000000", "2.00000000", "2.00000", "B B",
                             "3", "3.00000000", "3.00000000", "3.00000", "CC",
                             "4", "4.00000000", "4.00000000", "4.00000", "D D"});
    script.push_back({"?\r\n", "", true});
  }
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("in.crd");
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("Y");
  t.console.typeLine("1");  // a later pass offers no default
  t.console.typeLine("4");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::string lineEnds =
      "Point 2: a line end in a value goes out as a blank, in this and "
      "any later point.\n";
  const std::string nuls =
      "Point 3: NUL characters in a value are left out, in this and any "
      "later point.\n";
  // A notice stands before the values of its point, because sendPoints prepares and reports a
  // point before it sends the number.
  const std::string pass = "1\n1.00000000\n1.00000000\n1.00000\nA\n" + lineEnds +
                           "2\n2.00000000\n2.00000000\n2.00000\nB B\n" + nuls +
                           "3\n3.00000000\n3.00000000\n3.00000\nCC\n"
                           "4\n4.00000000\n4.00000000\n4.00000\nD D\n";
  // Both passes show the same, each telling its changes once.
  const std::vector<std::string>& s = t.console.screens();
  // sendPoints makes a new ChangeNotice for each pass. If its flags lasted longer, the second
  // screen would lack both notices and the count would be 1.
  EXPECT_EQ(2, std::count(s.begin(), s.end(), pass)) << t.console.transcript();
}

TEST(SendPointsTest, CsvLinesThatCannotBeSentAreToldEveryPass) {
  ScratchDir dir;
  dir.write("IN.CSV",
            "1,1,1,1,A\r\n"
            "99999999999,2,2,2,TOO HIGH\r\n"
            "3,3,3,3,\"IRON\n"
            "PIN\"\r\n"
            "-2147483649,4,4,4,TOO LOW\r\n"
            "\r\n"
            "2147483647,5,5,5,TOP\r\n");
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 10, 10, "?"};
  std::vector<Exchange> script = {{"5\r\n", "NEXT\r\n"}};
  addPacedValues(&script, {"1", "1", "1", "1", "A", "3", "3", "3", "3", "\"IRON"});
  script.push_back({"?\r\n", "", true});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("in.csv");
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::vector<std::string>& s = t.console.screens();
  // Keeps the index s.size() - 2 below from wrapping around when there are too few screens.
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(
      "1\n1\n1\n1\nA\n"
      "Line 2 of IN.CSV: point 99999999999 lies beyond the 32-bit range and is not sent.\n"
      "3\n3\n3\n3\n\"IRON\n"
      "Line 4 of IN.CSV is not a point and is not sent.\n"
      "Line 5 of IN.CSV: point -2147483649 lies beyond the 32-bit range and is not sent.\n",
      s[s.size() - 2]);
}

// For 3 to 10 the CSV file gives 3, 7, 8, 7 and 4, so 5: a repeated number counts each time, and
// point 4 counts despite its empty elevation. The ranges 7 to 7 and 8 to 99 cut between the
// neighbours 7 and 8. A reversed range, 4 to 3, counts 0.
TEST(SendPointsTest, EachFileKindCountsThePointsAPassOverARangeSends) {
  ScratchDir dir;
  dir.write("IN.CRD", fixedSource());
  // A header row, 7 twice, out of order; 5 has too few fields, 6 text for
  // its north, 12 lies beyond most ranges; 7 and 8 follow each other.
  dir.write("IN.CSV",
            "P,N,E,Z,D\r\n3,1,2,3,A\r\n12,1,2,3,OUT\r\n7,1,2,3,B\r\n8,1,2,3,C\r\n5,1,2\r\n"
            "6,x,2,3,C\r\n7,1,2,3,AGAIN\r\n4,1,2,,D\r\n");
  const struct {
    const char* file;
    bool fixed;
    bool figures;
    int32_t first, last;
    int64_t count;
  } cases[] = {
      {"IN.CRD", true, false, 1, 5, 3},   {"IN.CRD", true, false, 2, 4, 1},
      {"IN.CRD", true, false, 4, 4, 0},   {"IN.CRD", true, true, 1, 5, 5},
      {"IN.CRD", true, true, 0, 3, 3},    {"IN.CRD", true, true, 4, 3, 0},
      {"IN.CSV", false, false, 3, 10, 5}, {"IN.CSV", false, false, 7, 7, 2},
      {"IN.CSV", false, false, 1, 2, 0},  {"IN.CSV", false, false, 1, 99, 6},
      {"IN.CSV", false, false, 8, 99, 2}, {"IN.CSV", false, true, 4, 12, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.first) + ".." +
                 std::to_string(c.last) + (c.figures ? " figures" : ""));
    FixedJobFile fixed;
    CsvJobFile csv;
    JobFile& file = c.fixed ? static_cast<JobFile&>(fixed) : csv;
    std::string err;
    ASSERT_TRUE(file.openForSending(PcFileAnswer{false, c.file, c.file}, c.figures, &err)) << err;
    JobFileRange range;
    ASSERT_TRUE(file.readRange(&range));
    // Counted before beginSending, the order sendPoints uses, so counting must not disturb the
    // reading that follows.
    EXPECT_EQ(c.count, file.pointsToSend(c.first, c.last, c.figures));
    // The pass sends what was counted.
    ASSERT_TRUE(file.beginSending(c.first, c.last, c.figures));
    int64_t sent = 0;
    PointTexts point;
    while (file.nextPoint(&point)) ++sent;
    EXPECT_EQ(c.count, sent);
  }
}

TEST(SendPointsTest, AFixedFileThatCannotBeCountedStillSendsEveryPoint) {
  // Counting reads the file a second time; when that fails, the pass's own
  // reading goes on untouched.
  ScratchDir dir;
  dir.write("IN.CRD", fixedSource());
  FixedJobFile file;
  std::string err;
  ASSERT_TRUE(file.openForSending(PcFileAnswer{false, "IN.CRD", "IN.CRD"}, false, &err)) << err;
  JobFileRange range;
  ASSERT_TRUE(file.readRange(&range));
  // The name now leads nowhere; the open handle still reads the file.
  ASSERT_EQ(0, std::rename("IN.CRD", "MOVED.CRD"));
  // A negative count makes sendPoints fall back to the width of the range for its progress line.
  EXPECT_EQ(-1, file.pointsToSend(1, 5, false));
  // Every record of the range goes out in a figure pass, so the bounds alone give 5 - 1 + 1 = 5.
  EXPECT_EQ(5, file.pointsToSend(1, 5, true)) << "a figure pass needs no reading";
  ASSERT_TRUE(file.beginSending(1, 5, false));
  std::string sent;
  PointTexts point;
  while (file.nextPoint(&point)) sent += point.number + " ";
  EXPECT_EQ("1 3 5 ", sent);
  // The failed count must leave no error behind: sendPoints would take it for a pass cut short and
  // return false.
  EXPECT_EQ("", file.error());
}

}  // namespace
