// The coordinate and figure commands of the simulated ZEB, byte for byte.

#include <gtest/gtest.h>

#include <vector>

#include "sim/hp71_simulator.h"
#include "testing/simulator_pc.h"

namespace {

// Two files that differ in what the commands depend on. JOB12 has descriptions of 16 characters,
// gaps between its points and two figure points. PLAIN has no description width and a count of
// 250, far above its only point. Each case builds a fresh store, because the simulator changes it
// in place.
Hp71Store coordStore() {
  Hp71Store store;
  store.currentCoordFile = "JOB12";
  store.currentTextFile = "NOTES";
  Hp71CoordFile& job = store.coordFiles["JOB12"];
  job.descWidth = 16;
  job.putPoint({1, "5000.1234", "3000.5", "101.25", "IRON PIN"});
  // Points 3 and 12 hold a missing elevation in two ways, as -999999 and as an empty text; both go
  // out as -999999.
  job.putPoint({3, "5010", "3010", "-999999", ""});
  job.putPoint({12, "5020.00", "3020.00", "", "NAIL IN CURB AT THE CORNER"});
  job.figures[1] = {1, "100.5", "200.5", "0", ""};
  job.figures[2] = {2, "110", "210", "-5", ""};
  Hp71CoordFile& plain = store.coordFiles["PLAIN"];
  plain.count = 250;
  plain.putPoint({2, "1.5", "2.5", "3.5", "NOT SENT"});
  store.textFiles["NOTES"].lines = {"A LINE"};
  return store;
}

/// The PC, with ZEB started ("1" sent, its reply dropped).
struct Pc : SimulatorPc {
  explicit Pc(Hp71Simulator& hp71) : SimulatorPc(hp71) { write("1\r\n"); }
};

// What each point of JOB12 looks like on the line: number, north, east, elevation, description. An
// empty description still takes a line, and that of point 12 is cut to 16 characters, which leaves
// the blank after "AT" at its end.
const char kPoint1[] = "1\r\n5000.1234\r\n3000.5\r\n101.25\r\nIRON PIN\r\n";
const char kPoint3[] = "3\r\n5010\r\n3010\r\n-999999\r\n\r\n";
const char kPoint12[] = "12\r\n5020.00\r\n3020.00\r\n-999999\r\nNAIL IN CURB AT \r\n";

// The reply to a file name is the same four lines as the connect's, with a blank before the
// numbers. A name that cannot be chosen also clears the file chosen before, so JOB12 does not stay
// current.
TEST(CoordCommandsTest, SelectCoordinateFile) {
  struct Case {
    std::string name, reply, current;
  } cases[] = {
      {"PLAIN", "PLAIN\r\n 250\r\n 0\r\nNOTES\r\n", "PLAIN"},
      {"JOB12", "JOB12\r\n 12\r\n 16\r\nNOTES\r\n", "JOB12"},
      // Blanks are kept and make another name; a text file is no coordinate
      // file. Either way no coordinate file is current afterwards.
      {"JOB 12", "?\r\n 0\r\n 0\r\nNOTES\r\n", "?"},
      {"NOTES", "?\r\n 0\r\n 0\r\nNOTES\r\n", "?"},
      {"", "?\r\n 0\r\n 0\r\nNOTES\r\n", "?"},
  };
  for (const Case& c : cases) {
    Hp71Store store = coordStore();
    Hp71Simulator hp71(store);
    Pc pc(hp71);
    EXPECT_EQ("FILE NAME?\r\n", pc.write("4\r\n"));
    EXPECT_EQ(c.reply, pc.write(c.name + "\r\n")) << c.name;
    EXPECT_EQ(c.current, store.currentCoordFile);
    // The connect now reports the same.
    EXPECT_EQ(c.reply, pc.write("1\r\n")) << c.name;
  }
}

// Both ends of the range belong to it, and numbers without a point are passed over in silence. A
// range that holds no point, runs backwards or has no file behind it gives the closing "?" alone.
TEST(CoordCommandsTest, StreamPointsOfTheRange) {
  struct Case {
    std::string current, first, last, stream;
  } cases[] = {
      {"JOB12", " 1", " 12", std::string(kPoint1) + kPoint3 + kPoint12 + "?\r\n"},
      {"JOB12", " 2", " 3", std::string(kPoint3) + "?\r\n"},
      {"JOB12", " 12", " 12", std::string(kPoint12) + "?\r\n"},
      {"JOB12", " 4", " 11", "?\r\n"},
      {"JOB12", " 5", " 1", "?\r\n"},
      {"JOB12", " 0", " 250", std::string(kPoint1) + kPoint3 + kPoint12 + "?\r\n"},
      // No descriptor file: four lines a point.
      {"PLAIN", " 1", " 250", "2\r\n1.5\r\n2.5\r\n3.5\r\n?\r\n"},
      {"?", " 1", " 12", "?\r\n"},
      {"GONE", " 1", " 12", "?\r\n"},
  };
  for (const Case& c : cases) {
    Hp71Store store = coordStore();
    store.currentCoordFile = c.current;
    Hp71Simulator hp71(store);
    Pc pc(hp71);
    std::string where = c.current + c.first + c.last;
    EXPECT_EQ("FIRST POINT?\r\n", pc.write("6\r\n")) << where;
    EXPECT_EQ("LAST POINT?\r\n", pc.write(c.first + "\r\n")) << where;
    EXPECT_EQ(c.stream, pc.write(c.last + "\r\n")) << where;
    EXPECT_FALSE(hp71.hasOutput());
    // The command is over: the next line is a command again.
    EXPECT_EQ("FILE NAME?\r\n", pc.write("4\r\n")) << where;
  }
}

// Figure points are numbered on from the file's count: with 12 in JOB12, figure points 1 and 2 go
// out as 13 and 14. They have four lines each, without a description, though the file has a width
// of 16.
TEST(CoordCommandsTest, StreamFigureAfterTheCount) {
  struct Case {
    std::string current, stream;
  } cases[] = {
      {"JOB12", "13\r\n100.5\r\n200.5\r\n0\r\n14\r\n110\r\n210\r\n-5\r\n?\r\n"},
      {"PLAIN", "?\r\n"},
      {"?", "?\r\n"},
  };
  for (const Case& c : cases) {
    Hp71Store store = coordStore();
    store.currentCoordFile = c.current;
    Hp71Simulator hp71(store);
    Pc pc(hp71);
    EXPECT_EQ("FIRST POINT?\r\n", pc.write("9\r\n"));
    // The PC sends the first point of its previous job and 0: not used.
    EXPECT_EQ("LAST POINT?\r\n", pc.write(" 40\r\n"));
    // Read as a range, 40 to 0 would hold nothing, so the full stream shows that both answers are
    // ignored.
    EXPECT_EQ(c.stream, pc.write(" 0\r\n")) << c.current;
  }
}

/// One answered prompt of a dialogue: what the PC sends, what comes back.
struct Step {
  std::string send, reply;
};

// A wrong reply is reported with the line that caused it and the dialogue goes on, so one lost
// prompt can make later steps fail too.
void play(Pc& pc, const std::vector<Step>& steps) {
  for (const Step& step : steps) EXPECT_EQ(step.reply, pc.write(step.send + "\r\n")) << step.send;
}

TEST(CoordCommandsTest, UploadPointsWithDescriptions) {
  Hp71Store store = coordStore();
  std::vector<std::string> written;
  SimOptions options;
  options.coordFileWritten = [&](const std::string& name) { written.push_back(name); };
  Hp71Simulator hp71(store, options);
  Pc pc(hp71);
  play(pc, {
               {"5", "PT NUMBER?\r\n"},
               // Point 7 (a line "7" is a value here, not the end of ZEB).
               {"7", "NORTH?\r\n"},
               {"7", "EAST?\r\n"},
               {" 300.25 ", "ELEVATION?\r\n"},
               {"7", "DESCRIPTION?\r\n"},
               {"7", "PT NUMBER?\r\n"},
               // Point 1 again, replacing the old one; a long description is
               // cut to the width, an empty elevation is none.
               {"001", "NORTH?\r\n"},
               {"1.5", "EAST?\r\n"},
               {"2.5", "ELEVATION?\r\n"},
               {"", "DESCRIPTION?\r\n"},
               {"A DESCRIPTION TOO LONG", "PT NUMBER?\r\n"},
               // Above the count: the count follows it.
               {"20", "NORTH?\r\n"},
               {"1", "EAST?\r\n"},
               {"2", "ELEVATION?\r\n"},
               {"3", "DESCRIPTION?\r\n"},
               {"", "PT NUMBER?\r\n"},
               // No HP-71 point 0: asked for in full, then dropped.
               {"0", "NORTH?\r\n"},
               {"1", "EAST?\r\n"},
               {"2", "ELEVATION?\r\n"},
               {"3", "DESCRIPTION?\r\n"},
               {"ZERO", "PT NUMBER?\r\n"},
           });
  // The file counts as written once, at the "?" that ends the upload, not at each point.
  EXPECT_TRUE(written.empty());
  EXPECT_EQ("", pc.write("?\r\n"));
  EXPECT_TRUE(hp71.zebRunning());
  EXPECT_EQ((std::vector<std::string>{"JOB12"}), written);

  const Hp71CoordFile& job = store.coordFiles["JOB12"];
  EXPECT_EQ(20, job.count);
  // Points 1, 3 and 12 were there, and 7 and 20 are new; 1 was replaced under the same number,
  // though sent as "001", and 0 was dropped.
  ASSERT_EQ(5u, job.points.size());
  EXPECT_EQ(0u, job.points.count(0));
  const Hp71Point& seven = job.points.at(7);
  EXPECT_EQ("7", seven.north);
  EXPECT_EQ("300.25", seven.east);
  EXPECT_EQ("7", seven.elevation);
  EXPECT_EQ("7", seven.description);
  const Hp71Point& one = job.points.at(1);
  EXPECT_EQ("1.5", one.north);
  EXPECT_EQ("-999999", one.elevation);
  EXPECT_EQ("A DESCRIPTION TO", one.description);
  EXPECT_EQ("", job.points.at(20).description);
  // The points go back out as they came in.
  pc.write("6\r\n");
  pc.write(" 7\r\n");
  EXPECT_EQ("7\r\n7\r\n300.25\r\n7\r\n7\r\n?\r\n", pc.write(" 7\r\n"));
}

// After the elevation the next point is asked for at once: with "5" because PLAIN has no
// description width, with "10" for either file, even JOB12 with its width of 16.
TEST(CoordCommandsTest, UploadWithoutDescriptionsAndFigures) {
  struct Case {
    std::string command, current;
  } cases[] = {{"5", "PLAIN"}, {"10", "JOB12"}, {"10", "PLAIN"}};
  for (const Case& c : cases) {
    Hp71Store store = coordStore();
    store.currentCoordFile = c.current;
    Hp71Simulator hp71(store);
    Pc pc(hp71);
    std::string where = c.command + " " + c.current;
    play(pc, {
                 {c.command, "PT NUMBER?\r\n"},
                 {"2", "NORTH?\r\n"},
                 {"10.5", "EAST?\r\n"},
                 {"20.5", "ELEVATION?\r\n"},
                 {"0", "PT NUMBER?\r\n"},
                 {"?", ""},
             });
    const Hp71CoordFile& file = store.coordFiles[c.current];
    const auto& points = c.command == "10" ? file.figures : file.points;
    ASSERT_EQ(1u, points.count(2)) << where;
    EXPECT_EQ("10.5", points.at(2).north);
    EXPECT_EQ("0", points.at(2).elevation);
    // PLAIN's point 2 had a description before, so this shows that an upload replaces the point as
    // a whole.
    EXPECT_EQ("", points.at(2).description);
    if (c.command == "10") {
      // The figure replaces the old one whole and leaves points and count.
      EXPECT_EQ(1u, file.figures.size()) << where;
      EXPECT_EQ(c.current == "JOB12" ? 3u : 1u, file.points.size()) << where;
      EXPECT_EQ(c.current == "JOB12" ? 12 : 250, file.count) << where;
    }
  }
}

// With storeNumbers set, coordinates come back with four decimals and elevations with three,
// rounded: 5000.12345 becomes 5000.1235. Text that is no number becomes 0, while a missing
// elevation stays -999999 without decimals. Descriptions keep their trailing blanks.
TEST(CoordCommandsTest, NumbersComeBackInTheHp71sOwnForm) {
  struct Case {
    std::string north, elevation;  // as sent
    std::string keptNorth, keptElevation;
  } cases[] = {
      {"5012.77000000", "101.25", "5012.7700", "101.250"},
      {" 5000.12345 ", "-5", "5000.1235", "-5.000"},
      {"7", "", "7.0000", "-999999"},
      {"-3.5", "-999999", "-3.5000", "-999999"},
      {"abc", "0", "0.0000", "0.000"},
  };
  for (const Case& c : cases) {
    Hp71Store store = coordStore();
    SimOptions options;
    options.storeNumbers = true;
    Hp71Simulator hp71(store, options);
    Pc pc(hp71);
    play(pc, {
                 {"5", "PT NUMBER?\r\n"},
                 {"007", "NORTH?\r\n"},
                 {c.north, "EAST?\r\n"},
                 {"3000.5", "ELEVATION?\r\n"},
                 {c.elevation, "DESCRIPTION?\r\n"},
                 {"IRON PIN  ", "PT NUMBER?\r\n"},
                 {"?", ""},
             });
    EXPECT_EQ("FIRST POINT?\r\n", pc.write("6\r\n"));
    EXPECT_EQ("LAST POINT?\r\n", pc.write(" 7\r\n"));
    EXPECT_EQ(
        "7\r\n" + c.keptNorth + "\r\n3000.5000\r\n" + c.keptElevation + "\r\nIRON PIN  \r\n?\r\n",
        pc.write(" 7\r\n"))
        << c.north << " " << c.elevation;
  }
}

// Without a current file the dialogue runs to its end, with no description asked for, but its
// points go nowhere. The unchanged number of files shows that no file named "?" was made.
TEST(CoordCommandsTest, UploadWithoutCurrentFileKeepsNothing) {
  Hp71Store store = coordStore();
  store.currentCoordFile = "?";
  int written = 0;
  SimOptions options;
  options.coordFileWritten = [&](const std::string&) { ++written; };
  Hp71Simulator hp71(store, options);
  Pc pc(hp71);
  play(pc, {{"5", "PT NUMBER?\r\n"},
            {"4", "NORTH?\r\n"},
            {"1", "EAST?\r\n"},
            {"2", "ELEVATION?\r\n"},
            {"3", "PT NUMBER?\r\n"},
            {"?", ""}});
  EXPECT_EQ(2u, store.coordFiles.size());
  EXPECT_EQ(0u, store.coordFiles["JOB12"].points.count(4));
  EXPECT_EQ(0, written);
}

// A "7" ends ZEB when the prompt it answers did not go out whole: not sent, cut short or without
// its line end. A prompt replaced by garbage still counts as asked, so the "7" is then a point
// number.
TEST(CoordCommandsTest, SevenEndsAnUploadOnlyAfterALostPrompt) {
  struct Case {
    SimFaults faults;
    bool running;
  } cases[] = {
      // Line 5 is the "PT NUMBER?" that the "7" answers.
      {{}, true},
      {{4, 0, 0, 0}, false},
      {{-1, 5, 0, 0}, false},
      {{-1, 0, 5, 0}, false},
      {{-1, 0, 0, 5}, true},
  };
  for (const Case& c : cases) {
    Hp71Store store = coordStore();
    int written = 0;
    SimOptions options;
    options.faults = c.faults;
    options.coordFileWritten = [&](const std::string&) { ++written; };
    Hp71Simulator hp71(store, options);
    Pc pc(hp71);
    pc.write("5\r\n");
    pc.write("7\r\n");
    EXPECT_EQ(c.running, hp71.zebRunning()) << c.faults.silentAfter << c.faults.cutLine;
    // Ending ZEB closes the upload and reports the file; a "7" taken as a point number leaves the
    // upload open.
    EXPECT_EQ(c.running ? 0 : 1, written);
  }
}

TEST(CoordCommandsTest, FaultsApplyToTheNewReplies) {
  struct Case {
    SimFaults faults;
    std::string stream;
  } cases[] = {
      // Lines 1-4 are the connect, 5 and 6 the range prompts.
      {{8, 0, 0, 0}, "3\r\n5010\r\n"},
      {{-1, 8, 0, 0}, "3\r\n50"},
      {{-1, 0, 8, 0}, "3\r\n50103010\r\n-999999\r\n\r\n?\r\n"},
      {{-1, 0, 0, 11},
       "3\r\n5010\r\n3010\r\n-999999\r\n" + std::string(kGarbage, kGarbageSize) + "\r\n?\r\n"},
  };
  for (const Case& c : cases) {
    Hp71Store store = coordStore();
    SimOptions options;
    options.faults = c.faults;
    Hp71Simulator hp71(store, options);
    Pc pc(hp71);
    pc.write("6\r\n");
    pc.write(" 2\r\n");
    EXPECT_EQ(c.stream, pc.write(" 3\r\n"));
  }
}

}  // namespace
