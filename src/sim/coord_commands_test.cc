// The coordinate and figure commands of the simulated ZEB, byte for byte.

#include <gtest/gtest.h>

#include "sim/hp71_simulator.h"

namespace {

Hp71Store coordStore() {
  Hp71Store store;
  store.currentCoordFile = "JOB12";
  store.currentTextFile = "NOTES";
  Hp71CoordFile& job = store.coordFiles["JOB12"];
  job.descWidth = 16;
  job.putPoint({1, "5000.1234", "3000.5", "101.25", "IRON PIN"});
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

/// Plays the PC: each call is one write, after which the line goes quiet;
/// returns what the HP-71 answered.
struct Pc {
  explicit Pc(Hp71Simulator& hp71) : hp71(hp71) { write("1\r\n"); }
  std::string write(const std::string& bytes) {
    hp71.receive(bytes);
    hp71.lineQuiet();
    return hp71.takeOutput();
  }
  Hp71Simulator& hp71;
};

const char kPoint1[] = "1\r\n5000.1234\r\n3000.5\r\n101.25\r\nIRON PIN\r\n";
const char kPoint3[] = "3\r\n5010\r\n3010\r\n-999999\r\n\r\n";
const char kPoint12[] = "12\r\n5020.00\r\n3020.00\r\n-999999\r\nNAIL IN CURB AT \r\n";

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
    EXPECT_EQ(c.stream, pc.write(" 0\r\n")) << c.current;
  }
}

}  // namespace
