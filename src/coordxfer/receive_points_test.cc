/*
 * Plays whole receive jobs against a scripted HP-71 and a fake operator, then compares the bytes
 * of the PC file, the screen, the printed listing and the point range left in memory. A test
 * queues the link exchanges and the key presses first and then runs the job, since the run
 * consumes both in order. An empty wire.mismatches() shows that the program sent what the script
 * expected. The last part puts a checking file object into the job, to test the order in which
 * points are saved, shown and synced.
 */
#include "coordxfer/receive_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "coordxfer/coord_file_memory.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/csv_job_file.h"
#include "coordxfer/fixed_job_file.h"
#include "testing/coordinate_test_support.h"
#include "testing/esc_while_printing.h"

namespace {

// The rule framing the listing's title block and closing the listing. Its length is part of the
// expected printer output, so a change of the layout has to be made here too.
const std::string kRule(61, '-');

/// The HP-71 side of one receive pass: the command, the two range lines,
/// then the stream.
void addReceivePass(std::vector<Exchange>* script, const std::string& command,
                    const std::string& first, const std::string& last,
                    const std::vector<std::string>& stream) {
  // The order mirrors receivePoints: the command goes out first, each range line answers a
  // request, and the reply to the last range line is the whole stream. The points are therefore
  // already waiting when the program starts reading, as in a transfer at full speed.
  script->push_back({command + "\r\n", "FIRST\r\n"});
  script->push_back({first + "\r\n", "LAST\r\n", true});
  script->push_back({last + "\r\n", crlf(stream), true});
}

// Gives a test its own directory, program and remembered point range. A test that needs several
// cases builds these afresh inside its loop instead, so that no file or range carries over from
// one case to the next.
struct ReceiveTest : testing::Test {
  // Sets what the program believes about the HP-71 file. The count is the upper bound for the
  // points that may be asked for and the default last point of a first pass. A width of 0 means
  // that points arrive without a description line, four lines each instead of five.
  void hp71(int32_t count, int16_t width) {
    t.ctx.status.defaultHp71CoordFile = "JOB";
    t.ctx.status.hp71Count = count;
    t.ctx.status.hp71DescWidth = width;
  }
  ScratchDir dir;
  TestProgram t;
  CoordFileMemory memory;
};

// Covers the record layout over two passes: points missing from the stream get empty records, and
// the second pass moves the last point from 8 to 9 while the first point stays 5.
TEST_F(ReceiveTest, FixedFileFillsGapsAndLaterPassesOnlyMoveTheLastPoint) {
  hp71(10, 16);
  std::vector<Exchange> script;
  addReceivePass(
      &script, "6", " 5", " 9",
      {"5", "5000.12345679", "3000.5", "101.25", "IRON PIN", "8", "1", "2", "0", "\x1b", "?"});
  addReceivePass(&script, "6", " 9", " 9", {"9", "7", "8", "-100.5", "X", "?"});
  ScriptedHp71 wire(t, script);
  // The answers come in the order of the prompts: an empty line for the first one, the PC file
  // name, Y or N for a listing, the first and last point, and Y or N for another pass. An empty
  // last point means the HP-71 count in the first pass and the first point just given in a later
  // one.
  t.console.typeLine("");
  t.console.typeLine("out.crd");
  t.console.type("N");
  t.console.typeLine("5");
  t.console.typeLine("9");
  t.console.type("Y");
  t.console.typeLine("4");  // below the first pass's first point
  t.console.typeLine("9");
  t.console.typeLine("");  // a single point
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());

  std::string blank16(16, ' ');
  // A record's place follows from its number, so 9 is record 9 - 5 = 4 counted from zero, and 6
  // and 7 have to be filled in. Elevations 0 and -100.5 are both kept as -9999, meaning none. The
  // escape character sent as a description is stored as a blank, though the screen shows it as ^[.
  EXPECT_EQ(fixedHeader(16, "     9", "    5") +
                fixedRecord("5000.12345679", "3000.50000000", "101.25000", "IRON PIN        ") +
                emptyRecord(16) + emptyRecord(16) +
                fixedRecord("1.00000000", "2.00000000", "-9999.00000", blank16) +
                fixedRecord("7.00000000", "8.00000000", "-9999.00000", "X" + blank16.substr(1)) +
                " ",
            dir.read("OUT.CRD"));
  std::string transcript = t.console.transcript();
  EXPECT_THAT(transcript, testing::HasSubstr(
                              "[CLS]\n5\n5000.12345679\n3000.5\n101.25\nIRON PIN\n8\n1\n2\n0\n^[\n"
                              "[CLS]\n2 points, 5 to 8, stored in OUT.CRD.\n\n"
                              "Do you wish to transfer more? (Y/N)\n"));
  // The gap records 6 and 7 are no points of the pass; the second pass
  // stored one.
  EXPECT_THAT(transcript, testing::HasSubstr("[CLS]\n1 point, 9, stored in OUT.CRD.\n\n"
                                             "Do you wish to transfer more? (Y/N)\n"));
  // The lower bound is the file's first point and the upper one the HP-71 count. A refused answer
  // asks the same prompt again, so the 4 costs one extra typed line and no exchange with the
  // HP-71.
  EXPECT_THAT(transcript, testing::HasSubstr("[CLS]\n\aFirst point must be between 5 and 10.\n\n"
                                             "Enter first point to transfer > 9\n"));
  // The remembered range covers both passes and not just the last one, which moved a single point.
  EXPECT_EQ(5, memory.coordFileFirstPoint);
  EXPECT_EQ(9, memory.coordFileLastPoint);
  EXPECT_EQ("", t.printer.out);
}

// The percentage follows the point number and not the number of arrivals. Point 5 is at 5 - 5 + 1
// = 1 of 5, which is 20%; point 8 would be at 4 of 5 although it is only the second to arrive.
TEST_F(ReceiveTest, TheProgressLineCountsThePointsOfTheRangeAndEndsWithThePass) {
  hp71(10, 0);
  std::vector<Exchange> script;
  // Points 5 and 8 of the range 5 to 9: 6 and 7 are gaps.
  addReceivePass(&script, "6", " 5", " 9", {"5", "1", "2", "3", "8", "4", "5", "6", "?"});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("out.crd");
  t.console.type("N");
  t.console.typeLine("5");
  t.console.typeLine("9");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  // The clock stands still: the line at the start and at the first point
  // (where the pace starts), none of the later ones before a quarter second.
  EXPECT_EQ(t.console.progress(),
            (std::vector<std::string>{"Receiving JOB: 0 of up to 5 points, 0%",
                                      "Receiving JOB: 1 of up to 5 points, 20%"}));
  // The meter is ended before the sync at the end of the pass, so nothing of it may remain once
  // the job has returned.
  EXPECT_FALSE(t.console.progressShowing());
}

// The file is set up before the HP-71 is asked for anything. A first point the header cannot hold
// therefore ends the job with no command sent and no OUT.CRD remaining.
TEST_F(ReceiveTest, FixedFileThatCannotStartAtTheFirstPointIsNotLeftBehind) {
  // The count has to exceed 150000, or the range prompt would refuse the number before the file
  // saw it. The header's first point field is five characters wide and 150000 needs six.
  hp71(200000, 16);
  std::vector<Exchange> script;  // nothing reaches the HP-71
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("out.crd");
  t.console.type("N");
  t.console.typeLine("150000");  // beyond what the first point field holds
  t.console.type(" ");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_FALSE(dir.exists("OUT.CRD"));
  EXPECT_THAT(t.console.screen(), testing::HasSubstr("OUT.CRD was not kept."));
  EXPECT_TRUE(t.console.scriptUsedUp());
}

// The description width is fixed when the file is created: 0 and 5 are raised to 10, 25 is kept
// and 60 is cut to 40. A stream with no points is enough to see it, because the header states the
// width.
TEST_F(ReceiveTest, FixedWidthIsTheHp71sWithin10And40) {
  const struct {
    int16_t hp71Width;
    int stored;
  } cases[] = {{0, 10}, {5, 10}, {10, 10}, {25, 25}, {60, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp71Width);
    ScratchDir caseDir;
    TestProgram p;
    CoordFileMemory memory;
    p.ctx.status = {"JOB", 5, c.hp71Width, "?"};
    std::vector<Exchange> script;
    addReceivePass(&script, "6", " 1", " 5", {"?"});
    ScriptedHp71 wire(p, script);
    p.console.typeLine("");
    p.console.typeLine("out.crd");
    p.console.type("N");
    p.console.typeLine("");
    p.console.typeLine("");
    p.console.type("N");
    EXPECT_EQ(-1, p.run([&] { runFixedCoordinateJob(p.ctx, memory, Direction::Receive, false); }));
    EXPECT_EQ("", wire.mismatches());
    // No point arrived: the header still names the range's first point and one before it.
    EXPECT_EQ(fixedHeader(c.stored, "     0", "    1") + " ", caseDir.read("OUT.CRD"));
  }
}

// Coordinate texts go into the CSV file unchanged, while point numbers are read as numbers: "12.0"
// becomes 12, "  13" becomes 13 and "abc" becomes 0. In a coordinate job an elevation of exactly 0
// or below -100 is written as -999999, and -100 itself is kept. A figure job keeps all five
// elevations as sent.
TEST_F(ReceiveTest, CsvLinesKeepTheTextsAndApplyTheNoElevationRuleToCoordinatesOnly) {
  const std::vector<std::string> elevations = {"0", "-100", "-100.5", "-5", "123.4"};
  const struct {
    bool figures;
    std::string command, first, last;
    std::vector<std::string> numbers;
    std::string stored;
  } cases[] = {
      {false,
       "6",
       " 1",
       " 1000",
       {"12.0", "  13", "14", "15", "abc"},
       "12,5000.1234,3000.5,-999999,\r\n13,5000.1234,3000.5,-100,\r\n"
       "14,5000.1234,3000.5,-999999,\r\n15,5000.1234,3000.5,-5,\r\n"
       "0,5000.1234,3000.5,123.4,\r\n"},
      // Figures: numbers count on from the HP-71 file's last point; no prompts.
      {true,
       "9",
       " 0",
       " 0",
       {"1001", "1002", "1003", "1004", "1005"},
       "1,5000.1234,3000.5,0,\r\n2,5000.1234,3000.5,-100,\r\n3,5000.1234,3000.5,-100.5,\r\n"
       "4,5000.1234,3000.5,-5,\r\n5,5000.1234,3000.5,123.4,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ScratchDir caseDir;
    TestProgram p;
    CoordFileMemory memory;
    // In the figure case the count of 1000 is what the numbers are counted from, so 1001 is stored
    // as 1. In the coordinate case it is the default last point, sent as " 1000".
    p.ctx.status = {"JOB", 1000, 0, "?"};
    std::vector<std::string> stream;
    // With width 0 a point is four lines: number, north, east and elevation.
    for (size_t i = 0; i < elevations.size(); ++i)
      stream.insert(stream.end(), {c.numbers[i], "5000.1234", "3000.5", elevations[i]});
    stream.push_back("?");
    std::vector<Exchange> script;
    addReceivePass(&script, c.command, c.first, c.last, stream);
    ScriptedHp71 wire(p, script);
    p.console.typeLine("");
    p.console.typeLine("out.csv");
    p.console.type("N");
    // A figure job asks neither for a range nor for another pass. Answers queued for those prompts
    // would be left over and fail the scriptUsedUp check below.
    if (!c.figures) {
      p.console.typeLine("");
      p.console.typeLine("");
      p.console.type("N");
    }
    EXPECT_EQ(-1,
              p.run([&] { runCsvCoordinateJob(p.ctx, memory, Direction::Receive, c.figures); }));
    EXPECT_EQ("", wire.mismatches());
    EXPECT_EQ(c.stored, caseDir.read("OUT.CSV"));
    EXPECT_TRUE(p.console.scriptUsedUp());
  }
}

// The 7 left in memory is still sent as the first range line, but the new file starts at 1: 1001
// and 1003 less the count of 1000 give points 1 and 3, with an empty record for 2. Figure points
// carry no description line even when the HP-71 width is 16, and the file takes width 10. An
// elevation of 0 stays a real 0.00000 here.
TEST_F(ReceiveTest, FixedFigureFileStartsAtPoint1WithWidth10) {
  hp71(1000, 16);
  memory.coordFileFirstPoint = 7;  // left by the job before
  std::vector<Exchange> script;
  addReceivePass(&script, "9", " 7", " 0", {"1001", "1", "2", "0", "1003", "3", "4", "5", "?"});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("fig.crd");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Receive, true); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ(fixedHeader(10, "     3", "    1", true) +
                fixedRecord("1.00000000", "2.00000000", "0.00000", std::string(10, ' ')) +
                emptyRecord(10) +
                fixedRecord("3.00000000", "4.00000000", "5.00000", std::string(10, ' ')) + " ",
            dir.read("FIG.CRD"));
  EXPECT_EQ(16, t.ctx.status.hp71DescWidth);  // the next job sees the HP-71's width again
}

// With a listing the first pass drops the range's first point, so the file starts at the first
// point that arrives: 12, although 10 was asked for.
TEST_F(ReceiveTest, ListingStartsAtTheFirstPointReceivedAndEndsWithAFormFeed) {
  hp71(20, 16);
  t.clock.local = {1991, 3, 7, 0, 5, 9};
  std::vector<Exchange> script;
  addReceivePass(&script, "6", " 10", " 20",
                 {"12", "5000.12345679", "3000.5", "101.25", "IRON PIN", "13", "1", "2", "0", "",
                  "14", "0", "0", "5", "ZERO", "?"});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("out.crd");
  t.console.type("Y");
  t.console.typeLine("10");
  t.console.typeLine("");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  // The printer gets four decimals, so 5000.12345679 is listed as 5000.1235, and an elevation of
  // none leaves its 11 columns blank. Point 14, with north and east both 0, has no line here
  // although the file holds it.
  EXPECT_EQ(kRule + "\r\nCoordinate file: OUT.CRD\r\n" +
                "Uploaded from HP-71 field computer and Quintavellorn\r\n" +
                "12:05:09 a.m.  3-07-1991\r\n" + kRule + "\r\n\r\n" +
                "    12     5000.1235     3000.5000   101.25  IRON PIN\r\n" +
                "    13        1.0000        2.0000" + std::string(11, ' ') + "\r\n" + kRule +
                "\r\nEnd of file\r\n\f",
            t.printer.out);
  std::string file = dir.read("OUT.CRD");
  EXPECT_EQ(fixedHeader(16, "    14", "   12"), file.substr(0, 132));
  // A record is 50 characters plus the description width, here 66, and the header takes the room
  // of two records. Three records and the closing blank give 132 + 198 + 1 = 331 bytes, which
  // shows that point 14 was stored.
  EXPECT_EQ(132u + 3 * 66 + 1, file.size());
}

// The listing prints what the file kept and not what was sent. It also spans the passes of a job,
// so there is one title block before point 7 and one closing after point 8, with nothing in
// between.
TEST_F(ReceiveTest, FixedListingShowsTheStoredValuesAndEndsOncePerJob) {
  hp71(20, 0);
  t.clock.local = {1991, 3, 7, 0, 5, 9};
  std::vector<Exchange> script;
  addReceivePass(&script, "6", " 5", " 20", {"7", "100000000", "20", "100000", "?"});
  addReceivePass(&script, "6", " 8", " 8", {"8", "1", "2", "3", "?"});
  // A second job without a listing prints nothing.
  addReceivePass(&script, "6", " 1", " 20", {"9", "1", "1", "1", "?"});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("out.crd");
  t.console.type("Y");
  t.console.typeLine("5");
  t.console.typeLine("");
  t.console.type("Y");
  t.console.typeLine("8");
  t.console.typeLine("");
  t.console.type("N");
  t.console.typeLine("");
  t.console.typeLine("second.crd");
  t.console.type("N");
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("N");
  // Both jobs run in one program with the same memory and printer, so a listing choice carried
  // over from the first job would show up as extra printer output.
  EXPECT_EQ(-1, t.run([&] {
    runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false);
    runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false);
  }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_TRUE(t.console.scriptUsedUp());
  // Out of the file's range: north 99999999 as stored, the elevation none.
  EXPECT_EQ(kRule + "\r\nCoordinate file: OUT.CRD\r\n" +
                "Uploaded from HP-71 field computer and Quintavellorn\r\n" +
                "12:05:09 a.m.  3-07-1991\r\n" + kRule + "\r\n\r\n" +
                "     7 99999999.0000       20.0000" + std::string(11, ' ') + "\r\n" +
                "     8        1.0000        2.0000     3.00  \r\n" + kRule +
                "\r\nEnd of file\r\n\f",
            t.printer.out);
}

// The CSV file keeps 123456789.5 whole, but with four decimals it takes 14 characters and the
// listing column has 13. It is printed in full behind a percent sign, which pushes the rest of
// that line to the right. An elevation of -999999 is listed as blank.
TEST_F(ReceiveTest, CsvListingHasTheFigureLineAndTheLinksNoElevation) {
  hp71(1000, 0);
  std::vector<Exchange> script;
  addReceivePass(&script, "9", " 0", " 0",
                 {"1001", "10.5", "20.25", "-999999", "1002", "123456789.5", "1", "2", "?"});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("fig.csv");
  t.console.type("y");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Receive, true); }));
  EXPECT_EQ("", wire.mismatches());
  std::string printed = t.printer.out;
  EXPECT_THAT(printed,
              testing::HasSubstr("Quintavellorn\r\nHalvorine plan and profile figures\r\n"));
  EXPECT_NE(std::string::npos,
            printed.find("\r\n     1       10.5000       20.2500" + std::string(11, ' ') +
                         "\r\n"
                         "     2 %123456789.5000        1.0000     2.00  \r\n" +
                         kRule + "\r\nEnd of file\r\n\f"))
      << printed;
  EXPECT_EQ("1,10.5,20.25,-999999,\r\n2,123456789.5,1,2,\r\n", dir.read("FIG.CSV"));
}

// Without a listing the file starts at the range's first point, 5, so points 3 and 4 have no
// record to go to. Refusing them must not end the pass or change the header.
TEST_F(ReceiveTest, PointsTheFileCannotHoldAreShownAndTheStreamGoesOn) {
  hp71(10, 0);
  std::vector<Exchange> script;
  addReceivePass(&script, "6", " 5", " 10",
                 {"5", "1", "1", "1", "3", "2", "2", "2", "6", "3", "3", "3", "?"});
  addReceivePass(&script, "6", " 5", " 5", {"4", "1", "1", "1", "?"});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("out.crd");
  t.console.type("N");
  t.console.typeLine("5");
  t.console.typeLine("");
  t.console.type("Y");
  t.console.typeLine("5");
  t.console.typeLine("");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::string refused = "Point 3 lies below the file's first point 5 and is not stored.\n";
  // The message stands directly after the last line of point 3 and before point 6 begins, because
  // a point is handed to the file as soon as its last line has arrived.
  EXPECT_THAT(t.console.transcript(), testing::HasSubstr("3\n2\n2\n2\n" + refused + "6\n"));
  std::string file = dir.read("OUT.CRD");
  EXPECT_EQ(fixedHeader(10, "     6", "    5"), file.substr(0, 120));
  // Two records of 60 characters follow the 120 of the header: points 5 and 6. The second pass,
  // whose only point was refused, added nothing.
  EXPECT_EQ(120u + 2 * 60 + 1, file.size());
}

// With width 10 a point needs five lines, and the stream ends after three lines of point 2. Only a
// complete point is handed to the file, so none of the partial one is written.
TEST_F(ReceiveTest, CsvDropsAPointCutShortByTheEnd) {
  hp71(5, 10);
  std::vector<Exchange> script;
  // The HP-71 stops in the middle of point 2; the operator gives up (the
  // keyboard input ends, which counts as ESC).
  addReceivePass(&script, "6", " 1", " 5", {"1", "1", "2", "3", "A", "2", "5000.5", "3000.25"});
  // Leaving the job early sends the HP-71 a 7, to which the script gives no reply.
  script.push_back({"7\r\n", ""});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("out.csv");
  t.console.type("N");
  t.console.typeLine("");
  t.console.typeLine("");
  // A job left through ESC gives 0 here, where the jobs that return by themselves give -1.
  EXPECT_EQ(0, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("", wire.mismatches());
  EXPECT_EQ("1,1,2,3,A\r\n", dir.read("OUT.CSV"));
}

// ESC arrives while point 1 is being listed, with the rest of the stream already read from the
// link. receivePoints then takes the kept lines up to the "?" without showing or listing them,
// saves, and lets the exit continue.
TEST_F(ReceiveTest, EscDuringTheStreamKeepsThePointsWritten) {
  const struct {
    const char* name;
    void (*job)(ProgramContext&, CoordFileMemory&, Direction, bool);
    std::string file;
    std::string held;
  } cases[] = {
      // Point 2 had arrived whole when ESC came: it is stored too, and the
      // header names both points on disk.
      {"fixed", runFixedCoordinateJob, "OUT.CRD",
       fixedHeader(10, "     2", "    1") +
           fixedRecord("1.00000000", "2.00000000", "3.00000", "A         ") +
           fixedRecord("1.00000000", "2.00000000", "3.00000", "B         ") + " "},
      {"csv", runCsvCoordinateJob, "OUT.CSV", "1,1,2,3,A\r\n2,1,2,3,B\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir caseDir;
    TestProgram p;
    CoordFileMemory memory;
    // Six title lines come before the points, so the seventh printed line belongs to point 1. The
    // listing has to be answered with Y for the ESC to happen at all.
    EscWhilePrinting printer(p.console, 7);  // the first point's line
    // A context of its own is needed to put in the special printer; it shares the console, link
    // and clock with p. The job has to be given this ctx and not p.ctx.
    ProgramContext ctx(p.console, p.link, printer, p.clock);
    ctx.status = {"JOB", 5, 10, "?"};
    std::vector<Exchange> script;
    addReceivePass(&script, "6", " 1", " 5",
                   {"1", "1", "2", "3", "A", "2", "1", "2", "3", "B", "?"});
    script.push_back({"7\r\n", ""});
    ScriptedHp71 wire(p, script);
    p.console.typeLine("");
    p.console.typeLine(c.file);
    p.console.type("Y");
    p.console.typeLine("");
    p.console.typeLine("");
    EXPECT_EQ(0, p.run([&] { c.job(ctx, memory, Direction::Receive, false); }));
    EXPECT_EQ("", wire.mismatches());
    EXPECT_EQ(c.held, caseDir.read(c.file));
  }
}

/// A printer at which `step` seconds pass with every listing line, and which
/// notes what the PC file holds on disk when each line prints.
class SnapshotPrinter : public StringPrinter {
 public:
  SnapshotPrinter(FakeClock& clock, const ScratchDir& dir, std::string file, double step = 0.6)
      : clock_(clock), dir_(dir), file_(std::move(file)), step_(step) {}
  // PointStore lists a point before it decides whether to save, so the snapshot shows the file
  // without the point being printed. Moving the clock here also makes that decision see the time
  // the line took.
  void printLine(const std::string& text) override {
    StringPrinter::printLine(text);
    clock_.monotonic += step_;
    onDisk.push_back(dir_.exists(file_) ? dir_.read(file_) : "");
  }
  std::vector<std::string> onDisk;

 private:
  FakeClock& clock_;
  const ScratchDir& dir_;
  std::string file_;
  double step_;
};

// Saves are seen one line late. Point 1 is saved right after its line; points 2, 3 and 4 then come
// 0.04, 0.08 and 0.12 s after that save, so point 4 is the first past 0.1 s and triggers the next
// one. Points 5 and 6 therefore find four points on disk.
TEST_F(ReceiveTest, PointsReachTheFileWithTheFirstPointAndTenTimesASecondAfter) {
  // A stream at full speed (no wait between its lines), 0.04 s passing with
  // each listing line: the first point is saved at once, with what names
  // it, then the points stored every tenth of a second.
  const int kSavedWhenListed[] = {0, 1, 1, 1, 4, 4};  // points on disk as point n is listed
  const struct {
    const char* name;
    void (*job)(ProgramContext&, CoordFileMemory&, Direction, bool);
    std::string file;
    std::string (*onDisk)(int points);
  } cases[] = {
      {"fixed", runFixedCoordinateJob, "OUT.CRD",
       [](int points) {
         // Builds the whole fixed file as it should look with the given number of points saved.
         // The header numbers have to agree with the records at every save, so that a file cut off
         // at that moment can still be read.
         std::string records;
         for (int n = 1; n <= points; ++n)
           records += fixedRecord("1.00000000", "2.00000000", "3.00000",
                                  "P" + std::to_string(n) + "        ");
         std::string last = std::to_string(points);
         // Before the first save the header names nothing yet.
         return fixedHeader(10, points == 0 ? "      " : std::string(6 - last.size(), ' ') + last,
                            points == 0 ? "     " : "    1") +
                records + " ";
       }},
      {"csv", runCsvCoordinateJob, "OUT.CSV",
       [](int points) {
         std::string lines;
         for (int n = 1; n <= points; ++n)
           lines += std::to_string(n) + ",1,2,3,P" + std::to_string(n) + "\r\n";
         return lines;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir caseDir;
    TestProgram p;
    CoordFileMemory memory;
    SnapshotPrinter printer(p.clock, caseDir, c.file, 0.04);
    ProgramContext ctx(p.console, p.link, printer, p.clock);
    ctx.status = {"JOB", 6, 10, "?"};
    std::vector<std::string> stream;
    for (int n = 1; n <= 6; ++n)
      stream.insert(stream.end(), {std::to_string(n), "1", "2", "3", "P" + std::to_string(n)});
    stream.push_back("?");
    std::vector<Exchange> script;
    addReceivePass(&script, "6", " 1", " 6", stream);
    ScriptedHp71 wire(p, script);
    p.console.typeLine("");
    p.console.typeLine(c.file);
    p.console.type("Y");
    p.console.typeLine("");
    p.console.typeLine("");
    p.console.type("N");
    EXPECT_EQ(-1, p.run([&] { c.job(ctx, memory, Direction::Receive, false); }));
    EXPECT_EQ("", wire.mismatches());
    // The listing's header lines come first, then one line per point and
    // the two closing lines.
    const size_t points = 6;
    // Guards the subtraction below, which would wrap round to a huge index if too few lines had
    // been printed.
    ASSERT_GT(printer.onDisk.size(), points + 2);
    size_t first = printer.onDisk.size() - points - 2;
    for (size_t n = 1; n <= points; ++n)
      EXPECT_EQ(c.onDisk(kSavedWhenListed[n - 1]), printer.onDisk[first + n - 1]) << n;
  }
}

// A number outside 32 bits is refused when its own line arrives, and the other four lines of that
// point are still read and dropped, so point 2 after it is taken correctly. With the listing on,
// the file's first point is 2, the first one that could be stored.
TEST_F(ReceiveTest, APointNumberBeyondTheThirtyTwoBitRangeIsToldAndNotStored) {
  const struct {
    const char* name;
    void (*job)(ProgramContext&, CoordFileMemory&, Direction, bool);
    std::string file;
    std::string held;
  } cases[] = {
      {"fixed", runFixedCoordinateJob, "OUT.CRD",
       fixedHeader(10, "     2", "    2") +
           fixedRecord("1.00000000", "2.00000000", "3.00000", "B         ") + " "},
      {"csv", runCsvCoordinateJob, "OUT.CSV", "2,1,2,3,B\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir caseDir;
    TestProgram p;
    CoordFileMemory memory;
    p.ctx.status = {"JOB", 5, 10, "?"};
    std::vector<Exchange> script;
    addReceivePass(&script, "6", " 1", " 5",
                   {"3000000000", "1", "2", "3", "A", "2", "1", "2", "3", "B", "-3000000000", "1",
                    "2", "3", "C", "?"});
    ScriptedHp71 wire(p, script);
    p.console.typeLine("");
    p.console.typeLine(c.file);
    p.console.type("Y");
    p.console.typeLine("");
    p.console.typeLine("");
    p.console.type("N");
    EXPECT_EQ(-1, p.run([&] { c.job(p.ctx, memory, Direction::Receive, false); }));
    EXPECT_EQ("", wire.mismatches());
    EXPECT_EQ(c.held, caseDir.read(c.file));
    std::string transcript = p.console.transcript();
    // The 1 after the message is the refused point's north line: the message comes before the rest
    // of the point is read, and the stream keeps being shown.
    EXPECT_NE(std::string::npos,
              transcript.find("3000000000\nPoint 3000000000 is above 2147483647 and is not "
                              "stored.\n1\n"))
        << transcript;
    EXPECT_NE(std::string::npos,
              transcript.find("Point -3000000000 has no place in the PC file and is not stored."))
        << transcript;
    // The number must not be cut to the largest 32-bit value and listed or shown as such. The
    // refusal text also contains 2147483647, but with more words after it, so the line end in the
    // search leaves it out.
    EXPECT_EQ(std::string::npos, transcript.find("2147483647\n")) << transcript;
  }
}

}  // namespace

namespace {

/// The linkfix file kind, noting at the calls that wait for the disk (the
/// sync at the end of a pass, the close) whether everything printed had
/// reached the screen, and at a save whether the screen already showed a
/// point that had not reached the system yet.
class ScreenCheckingFile : public FixedJobFile {
 public:
  explicit ScreenCheckingFile(FakeConsole& console) : console_(console) {}
  // The point is noted before it is stored, so it counts as unsaved until the next savePoints. The
  // line end keeps one description from matching the start of a longer one.
  bool storePoint(const ReceivedPoint& point, PointValues* kept, std::string* err) override {
    unsaved_.push_back(point.texts.description + "\n");
    return FixedJobFile::storePoint(point, kept, err);
  }
  bool savePoints() override {
    // Looks at what the screen shows just before the points go to the system. A description
    // already visible here was shown too early, because PointStore flushes the console after the
    // save and not before it.
    for (const std::string& shownEarly : unsaved_)
      if (console_.shown().find(shownEarly) != std::string::npos)
        behind.push_back("shown before saved: " + shownEarly);
    unsaved_.clear();
    return FixedJobFile::savePoints();
  }
  bool endPass(bool firstPass) override {
    note("end of pass");
    return FixedJobFile::endPass(firstPass);
  }
  bool close() override {
    // Only the first close is checked, so the test can call close again after the job without
    // adding a second entry.
    if (!closed_) note("close");
    closed_ = true;
    return FixedJobFile::close();
  }
  std::vector<std::string> behind;  ///< the calls made with the screen behind

 private:
  void note(const std::string& call) {
    // The transcript has everything printed and shown() what has reached the screen. They differ
    // exactly while output is still held back, which the operator would notice during a wait for
    // the disk.
    if (console_.shown() != console_.transcript()) behind.push_back(call);
  }
  FakeConsole& console_;
  bool closed_ = false;
  std::vector<std::string> unsaved_;  ///< descriptions of points stored since the last save
};

// The clock stands still, so after the save at point 1 no tenth of a second passes and the later
// points stay unsaved while they stream. A flush in the wrong place would then be caught at the
// next save, sync or close.
TEST_F(ReceiveTest, EverythingPrintedIsOnTheScreenBeforeASyncOrCloseAndNoPointBeforeItIsSaved) {
  hp71(6, 10);
  std::vector<std::string> stream;
  for (int n = 1; n <= 6; ++n)
    stream.insert(stream.end(), {std::to_string(n), "1", "2", "3", "P" + std::to_string(n)});
  stream.push_back("?");
  std::vector<Exchange> script;
  addReceivePass(&script, "6", " 1", " 6", stream);
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("OUT.CRD");
  t.console.type("N");
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("N");
  t.console.holdOutput();  // as the terminal's console holds it back
  {
    ScreenCheckingFile file(t.console);
    // runCoordinateJob takes the file object from its caller, which lets the checking file stand
    // where a plain fixed file would.
    EXPECT_EQ(-1, t.run([&] { runCoordinateJob(t.ctx, memory, Direction::Receive, false, file); }));
    file.close();
    EXPECT_EQ(std::vector<std::string>{}, file.behind);
  }
  EXPECT_EQ("", wire.mismatches());
  // Shows that the stream was printed to its last point, so the empty list above does not come
  // from a job that stopped early.
  EXPECT_THAT(t.console.transcript(), testing::HasSubstr("P6\n"));
}

}  // namespace
