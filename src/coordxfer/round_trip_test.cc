// Coordinates and figures sent to the simulated HP-71 and received back, in process.

#include <gtest/gtest.h>

#include "coordxfer/coord_file_memory.h"
#include "coordxfer/csv_job_file.h"
#include "coordxfer/fixed_job_file.h"
#include "testing/coordinate_test_support.h"
#include "testing/simulated_hp71.h"

namespace {

/// An HP-71 whose current file JOB has room for 20 points.
Hp71Store jobStore(int16_t descWidth) {
  Hp71Store store;
  store.coordFiles["JOB"].descWidth = descWidth;
  // Twenty is well above the three points the tests send, so the default last point of a send
  // takes in every record of the source file.
  store.coordFiles["JOB"].count = 20;
  store.currentCoordFile = "JOB";
  return store;
}

// Both job functions share this signature, which lets one round trip drive either file kind; the
// last argument selects a figure job.
typedef void (*JobFunction)(ProgramContext&, CoordFileMemory&, Direction, bool);

/// Sends `source` with defaults for the whole range, then receives the
/// range 1..3 back into `back`.
void roundTrip(TestProgram& t, JobFunction job, bool figures, const std::string& source,
               const std::string& back) {
  // One program run: the receive follows the send.
  CoordFileMemory memory;
  t.console.typeLine("job");
  t.console.typeLine(source);
  // Figure jobs ask for no range and no further pass. Queued for them, these answers would be left
  // over and fail the scriptUsedUp check at the end.
  if (!figures) {
    t.console.typeLine("");
    t.console.typeLine("");
    t.console.type("N");
  }
  EXPECT_EQ(-1, t.run([&] { job(t.ctx, memory, Direction::Send, figures); }));
  t.console.typeLine("job");
  t.console.typeLine(back);
  t.console.type("N");
  if (!figures) {
    t.console.typeLine("1");
    t.console.typeLine("3");
    t.console.type("N");
  }
  EXPECT_EQ(-1, t.run([&] { job(t.ctx, memory, Direction::Receive, figures); }));
  EXPECT_TRUE(t.console.scriptUsedUp());
}

// The comparison is byte for byte, so the sources are written just as a receive writes them. The
// fixed file's -9999.00000 crosses the link as -999999 and has to come back as -9999.00000, while
// the CSV file holds -999999 on both sides. The comma in "X, Y" shows that a description runs to
// the end of its line.
TEST(CoordinateRoundTripTest, PointsComeBackAsTheyWereSentFromEitherFileKind) {
  std::string fixed =
      fixedHeader(16, "     3", "    1") +
      fixedRecord("5000.12345679", "3000.50000000", "101.25000", "IRON PIN        ") +
      fixedRecord("10.00000000", "-20.50000000", "-9999.00000", std::string(16, ' ')) +
      fixedRecord("1.00000000", "2.00000000", "-55.00000", "X               ") + " ";
  const struct {
    const char* name;
    JobFunction job;
    std::string file;
  } cases[] = {
      {"fixed", runFixedCoordinateJob, fixed},
      {"csv", runCsvCoordinateJob,
       "1,5000.1234,3000.5,101.25,IRON PIN\r\n2,10,-20.5,-999999,\r\n3,1,2,-55,X, Y\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("SRC.DAT", c.file);
    TestProgram t;
    // Width 16 equals the description width in the fixed file's header, so no description is cut
    // on the way.
    SimulatedHp71 sim(t, jobStore(16));
    roundTrip(t, c.job, false, "src.dat", "back.dat");
    EXPECT_EQ(c.file, dir.read("BACK.DAT"));
    EXPECT_EQ(3u, sim.store.coordFile("JOB")->points.size());
  }
}

// The empty record travels as point 2 with zero coordinates and elevation -999999, and the receive
// has to turn that back into an empty record.
TEST(CoordinateRoundTripTest, FigureFileComesBackWithItsEmptyRecords) {
  std::string figure =
      fixedHeader(10, "     3", "    1", true) +
      fixedRecord("1.00000000", "2.00000000", "0.00000", std::string(10, ' ')) + emptyRecord(10) +
      fixedRecord("3.00000000", "4.00000000", "5.50000", std::string(10, ' ')) + " ";
  ScratchDir dir;
  dir.write("FIG.CRD", figure);
  TestProgram t;
  SimulatedHp71 sim(t, jobStore(16));
  roundTrip(t, runFixedCoordinateJob, true, "fig.crd", "back.crd");
  EXPECT_EQ(figure, dir.read("BACK.CRD"));
  EXPECT_EQ(3u, sim.store.coordFile("JOB")->figures.size());
  // Figures must land in their own store and leave the point list of JOB untouched.
  EXPECT_TRUE(sim.store.coordFile("JOB")->points.empty());
}

}  // namespace
