#include "coordxfer/send_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "coordxfer/coord_file_memory.h"
#include "coordxfer/csv_job_file.h"
#include "coordxfer/fixed_job_file.h"
#include "testing/coordinate_test_support.h"

namespace {

/// Points 1 to 5 with width 10; 2 and 4 are empty records.
std::string fixedSource() {
  return fixedHeader(10, "     5", "    1") +
         fixedRecord("5000.12345679", "3000.50000000", "101.25000", "IRON PIN  ") +
         emptyRecord(10) + fixedRecord("1.00000000", "2.00000000", "-9999.00000", "          ") +
         emptyRecord(10) + fixedRecord("3.00000000", "4.00000000", "-9998.50000", "X         ") +
         " ";
}

TEST(SendPointsTest, FixedFileSkipsEmptyRecordsExceptInFigureJobs) {
  const struct {
    bool figures;
    int32_t hp71Count;
    int16_t hp71Width;
    std::string command;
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
    std::vector<Exchange> script = {{c.command + "\r\n", "NEXT\r\n"}};
    addPacedValues(&script, c.values);
    script.push_back({"?\r\n", "", true});
    ScriptedHp71 wire(t, script);
    t.console.typeLine("");
    t.console.typeLine("in.crd");
    if (!c.figures) {
      t.console.typeLine("");
      t.console.typeLine("");
      t.console.type("N");
    }
    EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Send, c.figures); }));
    EXPECT_EQ("", wire.mismatches());
    EXPECT_TRUE(t.console.scriptUsedUp());
    EXPECT_EQ(fixedSource(), dir.read("IN.CRD"));
  }
}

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
  t.console.typeLine("1");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runFixedCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_EQ("", wire.mismatches());
  const std::vector<std::string>& s = t.console.screens();
  EXPECT_EQ("Enter first point to transfer (default = 1) > \n", s[s.size() - 4]);
  EXPECT_EQ("1\n5000.12345679\n3000.50000000\n101.25000\nIRON PIN\n", s[s.size() - 2]);
}

TEST(SendPointsTest, CsvLinesGoInFileOrderAsReadOutsideTheRangeSkipped) {
  ScratchDir dir;
  dir.write("IN.CSV",
            "3,1.5,2.5,-9999,CORNER, NE\r\n12,1,2,3,OUT\r\n007,100.5,200.25,55.5,PIN  \r\n"
            "5,1,2,-10000.5,\r\n");
  TestProgram t;
  CoordFileMemory memory;
  t.ctx.status = {"JOB", 10, 8, "?"};
  std::vector<Exchange> script = {{"5\r\n", "NEXT\r\n"}};
  addPacedValues(&script, {"3", "1.5", "2.5", "-999999", "CORNER, ", "007", "100.5", "200.25",
                           "55.5", "PIN  ", "5", "1", "2", "-999999", ""});
  script.push_back({"?\r\n", "", true});
  // A later pass whose range holds no line sends the command and the end marker only.
  script.push_back({"5\r\n", "NEXT\r\n"});
  script.push_back({"?\r\n", "", true});
  ScriptedHp71 wire(t, script);
  t.console.typeLine("");
  t.console.typeLine("in.csv");
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("Y");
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
}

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
  EXPECT_EQ(2, memory.coordFileFirstPoint);
  EXPECT_EQ(40, memory.coordFileLastPoint);
}

}  // namespace
