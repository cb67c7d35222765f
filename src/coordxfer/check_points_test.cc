// The checks of --verify against the simulated HP-71, in process.

#include "coordxfer/check_points.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "coordxfer/coord_file_memory.h"
#include "coordxfer/csv_job_file.h"
#include "coordxfer/fixed_job_file.h"
#include "testing/coordinate_test_support.h"
#include "testing/scripted_hp71.h"
#include "testing/simulated_hp71.h"

namespace {

/// An HP-71 that keeps numbers, whose current file JOB (width 8) has room
/// for 20 points and holds point 4, which the PC file lacks.
Hp71Store jobStore() {
  Hp71Store store;
  store.coordFiles["JOB"].descWidth = 8;
  store.coordFiles["JOB"].count = 20;
  store.coordFiles["JOB"].putPoint({4, "1.0000", "2.0000", "3.000", "OLD"});
  store.currentCoordFile = "JOB";
  return store;
}

SimOptions numbers() {
  SimOptions options;
  options.storeNumbers = true;
  return options;
}

/// Sends `file` (as SRC.CSV, the whole range) with --verify; the summary
/// lines the repeat question showed.
/// The progress texts shown go to *progress (when given); the HP-71's JOB
/// has room for `room` points.
std::string checkedSend(const std::string& file, std::vector<std::string>* progress = nullptr,
                        int32_t room = 20) {
  ScratchDir dir;
  dir.write("SRC.CSV", file);
  TestProgram t;
  t.ctx.verify = true;
  Hp71Store store = jobStore();
  store.coordFiles["JOB"].count = room;
  SimulatedHp71 sim(t, store, numbers());
  CoordFileMemory memory;
  t.console.typeLine("job");
  t.console.typeLine("src.csv");
  t.console.typeLine("");
  t.console.typeLine("");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Send, false); }));
  EXPECT_TRUE(t.console.scriptUsedUp());
  // Nothing of the check stays for the menu.
  EXPECT_EQ("", t.ctx.transferSummary);
  if (progress) *progress = t.console.progress();
  EXPECT_FALSE(t.console.progressShowing());
  for (const std::string& screen : t.console.screens())
    if (screen.find("Do you wish to transfer more?") != std::string::npos) return screen;
  return "";
}

TEST(CheckPointsTest, ASendIsComparedPointByPointWhateverTheFilesOrder) {
  struct Case {
    std::string file, report;
  } cases[] = {
      // In order: the HP-71 keeps four decimals, the description cut to 8;
      // its own point 4 was not sent and is not looked at.
      {"1,5000.12340000,3000.5,101.25,IRON PIN AT CURB\r\n3,5,6,,X\r\n",
       "2 points, 1 to 3, sent from SRC.CSV to the HP-71.\n"
       "2 points checked on the HP-71: all as sent.\n"},
      // Out of order, with a number sent twice: the HP-71 keeps the last.
      {"3,5,6,7,X\r\n1,10,20,30,A\r\n3,8,9,10,Y\r\n",
       "3 points, 1 to 3, sent from SRC.CSV to the HP-71.\n"
       "2 points checked on the HP-71: all as sent.\n"},
      // Text where a number belongs is told and never sent, so the HP-71
      // holds nothing other than the file means.
      {"1,abc,20,30,A\r\n2,1,2,3,C\r\n",
       "1 point, 2, sent from SRC.CSV to the HP-71.\n"
       "1 point checked on the HP-71: as sent.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> progress;
    std::string screen = checkedSend(c.file, &progress);
    EXPECT_NE(std::string::npos, screen.find(c.report + "\nDo you wish to transfer more?"))
        << c.file << "\n"
        << screen;
    // The check's own line counts the points it looks for.
    std::string checks = c.report.substr(c.report.find('\n') + 1, 1);
    std::string unit = checks == "1" ? " point, 0%" : " points, 0%";
    EXPECT_NE(std::find(progress.begin(), progress.end(), "Checking JOB: 0 of " + checks + unit),
              progress.end())
        << c.file;
  }
}

TEST(CheckPointsTest, AFileOutOfOrderIsReadAgainForEachThousandPointsAndTheLastOfANumberCounts) {
  // More points than a check holds at a time, listed from the highest down;
  // point 5 comes first with other values, and the HP-71 keeps the later.
  std::string file = "5,1,1,1,FIRST\r\n";
  for (int n = 2500; n >= 1; --n)
    file += std::to_string(n) + "," + std::to_string(5000 + n) + ".5,3000.25,101.5,P" +
            std::to_string(n) + "\r\n";
  std::string screen = checkedSend(file, nullptr, 3000);
  EXPECT_NE(std::string::npos, screen.find("2501 points, 1 to 2500, sent from SRC.CSV to the "
                                           "HP-71.\n2500 points checked on the HP-71: all as "
                                           "sent.\n\nDo you wish"))
      << screen;
}

TEST(CheckPointsTest, AReceiveReadsTheRangeASecondTimeAndLeavesTheFileAsTheFirst) {
  Hp71Store store = jobStore();
  store.coordFiles["JOB"].putPoint({2, "5012.77", "3004.125", "101.48", "IRON PIN"});
  ScratchDir dir;
  TestProgram t;
  t.ctx.verify = true;
  SimulatedHp71 sim(t, store);
  CoordFileMemory memory;
  t.console.typeLine("job");
  t.console.typeLine("back.csv");
  t.console.type("N");
  t.console.typeLine("1");
  t.console.typeLine("5");
  t.console.type("N");
  EXPECT_EQ(-1, t.run([&] { runCsvCoordinateJob(t.ctx, memory, Direction::Receive, false); }));
  EXPECT_EQ("2,5012.77,3004.125,101.48,IRON PIN\r\n4,1.0000,2.0000,3.000,OLD\r\n",
            dir.read("BACK.CSV"));
  std::string transcript = sim.hp71.transcript();
  EXPECT_NE(std::string::npos, transcript.find("6\r\n 1\r\n 5\r\n6\r\n 1\r\n 5\r\n")) << transcript;
  bool told = false;
  for (const std::string& screen : t.console.screens())
    told |= screen.find(
                "2 points, 2 to 4, stored in BACK.CSV.\n"
                "2 points read twice from the HP-71: both readings alike.\n") != std::string::npos;
  EXPECT_TRUE(told) << t.console.screen();
  const std::vector<std::string>& progress = t.console.progress();
  EXPECT_NE(std::find(progress.begin(), progress.end(), "Checking JOB: 0 of 2 points, 0%"),
            progress.end());
  EXPECT_FALSE(t.console.progressShowing());
  // The second reading is not on the screen: each value shows once.
  std::string shown = t.console.transcript();
  EXPECT_EQ(shown.find("5012.77"), shown.rfind("5012.77")) << shown;
}

/// Receive passes of points 1 to 5 with --verify into `name`, the HP-71
/// streaming for each pass its reading and then, for the check, its second
/// reading (`streams` holds them in turn); the lines above the last repeat
/// question.
std::string checkedReceive(bool fixed, const std::string& name,
                           const std::vector<std::vector<std::string>>& streams) {
  ScratchDir dir;
  TestProgram t;
  t.ctx.verify = true;
  t.ctx.status.defaultHp71CoordFile = "JOB";
  t.ctx.status.hp71Count = 20;
  t.ctx.status.hp71DescWidth = 8;
  std::vector<Exchange> script;
  for (const std::vector<std::string>& stream : streams) {
    script.push_back({"6\r\n", "FIRST\r\n"});
    script.push_back({" 1\r\n", "LAST\r\n", true});
    script.push_back({" 5\r\n", crlf(stream), true});
  }
  ScriptedHp71 wire(t, script);
  CoordFileMemory memory;
  t.console.typeLine("");
  t.console.typeLine(name);
  t.console.type("N");
  for (size_t pass = 0; 2 * pass < streams.size(); ++pass) {
    t.console.typeLine("1");
    t.console.typeLine("5");
    t.console.type(2 * pass + 2 < streams.size() ? "Y" : "N");
  }
  EXPECT_EQ(-1, t.run([&] {
    if (fixed)
      runFixedCoordinateJob(t.ctx, memory, Direction::Receive, false);
    else
      runCsvCoordinateJob(t.ctx, memory, Direction::Receive, false);
  }));
  EXPECT_EQ("", wire.mismatches());
  std::string lines = t.console.screen();
  for (const std::string& screen : t.console.screens()) {
    size_t question = screen.find("\n\nDo you wish to transfer more?");
    size_t from = screen.find("stored in ");
    if (question != std::string::npos && from != std::string::npos)
      lines = screen.substr(screen.find('\n', from) + 1, question - screen.find('\n', from));
  }
  return lines;
}

std::string checkedReceive(bool fixed, const std::string& name,
                           const std::vector<std::string>& first,
                           const std::vector<std::string>& second) {
  return checkedReceive(fixed, name, {first, second});
}

TEST(CheckPointsTest, AReceivesSecondReadingIsComparedWithThePointsAsTheFileHoldsThem) {
  // Point 3000000000 has no place in either file and is passed over in both
  // readings.
  const std::vector<std::string> first = {
      "2", "5012.77", "3004.125", "101.48", "IRON PIN", "3000000000", "1",   "2",
      "3", "X",       "4",        "1.0000", "2.0000",   "3.000",      "OLD", "?"};
  auto with = [&](size_t at, const std::string& line) {
    std::vector<std::string> stream = first;
    stream[at] = line;
    return stream;
  };
  const std::string alike = "2 points read twice from the HP-71: both readings alike.\n";
  struct Case {
    std::vector<std::string> second;
    std::string fixedReport, csvReport;  // {F} stands for the file's name
  } cases[] = {
      {first, alike, alike},
      {with(1, "5013.77"),
       "Point 2: the two readings differ.\n"
       "2 points read twice from the HP-71: 1 differs; {F} keeps the first reading: receive "
       "point 2 again.\n",
       ""},
      {with(14, "OLX"),
       "Point 4: the two readings differ.\n"
       "2 points read twice from the HP-71: 1 differs; {F} keeps the first reading: receive "
       "point 4 again.\n",
       ""},
      // The same number in another form: the Velmira file keeps the number,
      // a CSV file the text as it came.
      {with(3, "101.480"), alike,
       "Point 2: the two readings differ.\n"
       "2 points read twice from the HP-71: 1 differs; {F} keeps the first reading: receive "
       "point 2 again.\n"},
      {with(0, "3"),
       "Point 2 of the first reading came as point 3 in the second.\n"
       "2 points read twice from the HP-71: 2 differ; {F} keeps the first reading: receive "
       "points 2 and 3 again.\n",
       ""},
      {{"2", "5012.77", "3004.125", "101.48", "IRON PIN", "?"},
       "Point 4: only in the first reading.\n"
       "2 points read twice from the HP-71: 1 differs; {F} keeps the first reading: receive "
       "point 4 again.\n",
       ""},
      {with(15, "5"),
       "Point 5: only in the second reading.\n"
       "2 points read twice from the HP-71: 1 differs; {F} keeps the first reading: receive "
       "point 5 again.\n",
       ""},
  };
  cases[6].second.insert(cases[6].second.end(), {"1", "2", "3", "Y", "?"});
  for (bool fixed : {true, false}) {
    std::string name = fixed ? "OUT.CRD" : "OUT.CSV";
    for (const Case& c : cases) {
      std::string expected = fixed || c.csvReport.empty() ? c.fixedReport : c.csvReport;
      for (size_t at; (at = expected.find("{F}")) != std::string::npos;)
        expected.replace(at, 3, name);
      EXPECT_EQ(expected, checkedReceive(fixed, name, first, c.second))
          << name << " second reading " << crlf(c.second);
    }
  }
}

TEST(CheckPointsTest, AVelmiraFilesCheckPassesOverAPointTheFileHasNoPlaceFor) {
  const std::vector<std::string> stream = {"1000000", "1", "2", "3", "X", "2",
                                           "5",       "6", "7", "Y", "?"};
  EXPECT_EQ("1 point read twice from the HP-71: both readings alike.\n",
            checkedReceive(true, "OUT.CRD", stream, stream));
}

TEST(CheckPointsTest, ALaterPassIsCheckedAgainstThePointsThatPassStored) {
  const std::vector<std::string> before = {"1", "1", "2", "3", "A", "2", "4", "5",
                                           "6", "B", "3", "7", "8", "9", "C", "?"};
  const std::vector<std::string> now = {"4", "1", "2", "3", "D", "5", "4", "5", "6", "E", "?"};
  std::vector<std::string> changed = now;
  changed[7] = "6.5";
  for (bool fixed : {true, false}) {
    std::string name = fixed ? "OUT.CRD" : "OUT.CSV";
    EXPECT_EQ("2 points read twice from the HP-71: both readings alike.\n",
              checkedReceive(fixed, name, {before, before, now, now}))
        << name;
    EXPECT_EQ(
        "Point 5: the two readings differ.\n"
        "2 points read twice from the HP-71: 1 differs; " +
            name + " keeps the first reading: receive point 5 again.\n",
        checkedReceive(fixed, name, {before, before, now, changed}))
        << name;
  }
}

}  // namespace
