/*
 * Checks the folder format in both directions. Most tests fill a scratch folder, load it and
 * compare the store with what was written; the save tests change the store, save it, look at the
 * raw bytes and at which files remain, and load the folder again through a fresh StoreFolder. The
 * error tests compare whole messages, so a change of wording in the parsers shows up here. The
 * last test loads the sample folder that the build names in SIM_SAMPLE_DIR.
 */
#include "sim/store_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "testing/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(StoreFolderTest, LoadsStatusCoordinateAndTextFiles) {
  ScratchDir dir;
  dir.write("status", "# current files\ncoord job12\ntext NOTES\n");
  // The header gives no count. Point 1 has a comma in its description, point 7 blanks around its
  // coordinates and an empty elevation, and point 12 ends after east.
  dir.write("JOB12.coord",
            "16\r\n# number,north,east,elevation,description\r\n"
            "1,5000.1234,3000.5,101.25,IRON PIN, NE CORNER\r\n"
            "7, 10 , 20 ,,\r\n"
            "12,1,2\r\n");
  // The CR LFs here make the lone LF after THREE part of that line; LF.txt below has none, so
  // there LF ends the lines.
  dir.write("notes.txt", "ONE\r\n\r\nTHREE\nSTILL THREE\r\n");
  dir.write("LF.txt", "A\nB\n");
  dir.write("README", "not an HP-71 file\n");
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  ASSERT_TRUE(folder.load(dir.path(), &store, &error)) << error;
  EXPECT_EQ("JOB12", store.currentCoordFile);
  EXPECT_EQ("NOTES", store.currentTextFile);
  const Hp71CoordFile* job = store.coordFile("JOB12");
  ASSERT_NE(nullptr, job);
  EXPECT_EQ(16, job->descWidth);
  // Not in the header, so it comes from the highest point number, 12, and not from the three
  // points present.
  EXPECT_EQ(12, job->count);
  ASSERT_EQ(3u, job->points.size());
  const Hp71Point& first = job->points.at(1);
  EXPECT_EQ("5000.1234", first.north);
  EXPECT_EQ("101.25", first.elevation);
  EXPECT_EQ("IRON PIN, NE CORNER", first.description);
  EXPECT_EQ("10", job->points.at(7).north);
  EXPECT_EQ("-999999", job->points.at(7).elevation);
  EXPECT_EQ("-999999", job->points.at(12).elevation);
  EXPECT_EQ((std::vector<std::string>{"ONE", "", "THREE\nSTILL THREE"}),
            store.textFile("NOTES")->lines);
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), store.textFile("LF")->lines);
  // README has no extension that load() knows and must not turn up as a text file.
  EXPECT_EQ(2u, store.textFiles.size());
}

TEST(StoreFolderTest, CountMayExceedTheHighestPoint) {
  Hp71CoordFile file;
  std::string error;
  ASSERT_TRUE(parseCoordFile("0,250\n3,1,2,3\n", &file, &error)) << error;
  EXPECT_EQ(0, file.descWidth);
  EXPECT_EQ(250, file.count);
  // Parses into the same object: the header sets the count back from 250 to 2, then point 3 raises
  // it to 3.
  ASSERT_TRUE(parseCoordFile("20,2\n3,1,2,3\n", &file, &error)) << error;
  EXPECT_EQ(3, file.count);
}

TEST(StoreFolderTest, BadCoordinateLinesAreReported) {
  // The point cases fail for different reasons: "1,2" lacks east, "A" is no number and 0 is below
  // the lowest point number, 1.
  struct Case {
    std::string content, error;
  } cases[] = {
      {"", "no description width"},
      {"wide\n", "line 1: the first line gives the description width (0 to 255)"},
      {"16,x\n", "line 1: the count after the width is no point number"},
      {"16\n1,2\n", "line 2: a point is number,north,east,elevation,description"},
      {"16\nA,1,2,3\n", "line 2: a point is number,north,east,elevation,description"},
      {"16\n0,1,2,3\n", "line 2: a point is number,north,east,elevation,description"},
  };
  for (const Case& c : cases) {
    Hp71CoordFile file;
    std::string error;
    EXPECT_FALSE(parseCoordFile(c.content, &file, &error)) << c.content;
    EXPECT_EQ(c.error, error);
  }
}

TEST(StoreFolderTest, MissingFolderIsAnError) {
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  EXPECT_FALSE(folder.load("/nonexistent/zebsim", &store, &error));
  // The text after the folder name comes from the system, so only the name is checked.
  EXPECT_THAT(error, testing::HasSubstr("/nonexistent/zebsim"));
}

TEST(StoreFolderTest, SavedTextFileReadsBackTheSame) {
  ScratchDir dir;
  dir.write("old.coord", "10\n1,1,2,3\n");
  dir.write("notes.txt", "X\n");
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  ASSERT_TRUE(folder.load(dir.path(), &store, &error)) << error;
  // OLD changes its kind from coordinate to text file; the store drops the old one here, while the
  // disk still has old.coord until the save.
  store.remove("OLD");
  // An empty line and a line holding an LF both survive, because the saved file ends its lines
  // with CR LF.
  store.textFiles["OLD"].lines = {"A", "", "B\nC"};
  store.textFiles["NOTES"].lines = {"Y"};
  ASSERT_TRUE(folder.saveTextFile(store, "OLD", &error)) << error;
  ASSERT_TRUE(folder.saveTextFile(store, "NOTES", &error)) << error;
  EXPECT_EQ("A\r\n\r\nB\nC\r\n", dir.read("OLD.txt"));
  EXPECT_EQ("Y\r\n", dir.read("NOTES.txt"));
  // Both files were recorded by load() in lower case, and both names were saved in upper case, so
  // the old spellings have to go.
  EXPECT_FALSE(fs::exists(dir.path() + "/old.coord"));
  EXPECT_FALSE(fs::exists(dir.path() + "/notes.txt"));

  Hp71Store again;
  StoreFolder reloaded;
  ASSERT_TRUE(reloaded.load(dir.path(), &again, &error)) << error;
  EXPECT_EQ(store.textFiles["OLD"].lines, again.textFile("OLD")->lines);
  EXPECT_EQ(nullptr, again.coordFile("OLD"));
}

TEST(StoreFolderTest, SavedCoordinateFileAndFigureReadBackTheSame) {
  ScratchDir dir;
  dir.write("job12.coord", "16\n1,1,2,3,OLD\n");
  dir.write("job12.fig", "1,1,2,3\n");
  // Holds comments alone, so PLAIN loads with an empty figure.
  dir.write("plain.fig", "# no coordinate file yet\n");
  dir.write("plain.coord", "0,50\n");
  dir.write("memo.txt", "X\n");
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  ASSERT_TRUE(folder.load(dir.path(), &store, &error)) << error;
  ASSERT_EQ(1u, store.coordFile("JOB12")->figures.size());

  Hp71CoordFile& job = store.coordFiles["JOB12"];
  // Replaces the point 1 loaded from disk, so "OLD" must not appear in the saved file.
  job.putPoint({1, "5000.1234", "3000.5", "101.25", "IRON PIN, NE"});
  job.putPoint({7, "10", "20", "-999999", ""});
  // Empty coordinates and outer blanks in a description have to come back unchanged.
  job.putPoint({9, "", "", "-999999", " BLANKS "});
  // Figure points have their own numbers: this 1 is apart from point 1 above, and its elevation
  // "0" is a value, not a missing one.
  job.figures[1] = {1, "100.5", "200.5", "0", ""};
  job.figures[3] = {3, "110", "210", "-999999", ""};
  // A coordinate file now where a text file was.
  store.remove("MEMO");
  store.coordFiles["MEMO"].putPoint({2, "1", "2", "3", ""});
  for (const char* name : {"JOB12", "PLAIN", "MEMO"})
    ASSERT_TRUE(folder.saveCoordFile(store, name, &error)) << error;
  // The header now carries the count, 9, which is the highest point number and not the number of
  // points, 3.
  EXPECT_EQ(
      "16,9\n1,5000.1234,3000.5,101.25,IRON PIN, NE\n7,10,20,-999999,\n9,,,-999999, BLANKS \n",
      dir.read("JOB12.coord"));
  EXPECT_EQ("1,100.5,200.5,0\n3,110,210,-999999\n", dir.read("JOB12.fig"));
  // The count of 50 is kept although there is no point that could give it.
  EXPECT_EQ("0,50\n", dir.read("PLAIN.coord"));
  // An empty figure writes no file, and the old one is removed under either spelling.
  EXPECT_FALSE(fs::exists(dir.path() + "/plain.fig"));
  EXPECT_FALSE(fs::exists(dir.path() + "/PLAIN.fig"));
  EXPECT_FALSE(fs::exists(dir.path() + "/job12.coord"));
  EXPECT_FALSE(fs::exists(dir.path() + "/memo.txt"));

  Hp71Store again;
  StoreFolder reloaded;
  ASSERT_TRUE(reloaded.load(dir.path(), &again, &error)) << error;
  for (const char* name : {"JOB12", "PLAIN", "MEMO"}) {
    const Hp71CoordFile* saved = store.coordFile(name);
    const Hp71CoordFile* read = again.coordFile(name);
    ASSERT_NE(nullptr, read) << name;
    EXPECT_EQ(saved->descWidth, read->descWidth) << name;
    EXPECT_EQ(saved->count, read->count) << name;
    // Comparing the file texts covers all points and their fields at once.
    EXPECT_EQ(coordFileText(*saved), coordFileText(*read)) << name;
    EXPECT_EQ(figureFileText(*saved), figureFileText(*read)) << name;
  }
  EXPECT_EQ(nullptr, again.textFile("MEMO"));

  // A text file over the coordinate file takes its figure away too.
  again.remove("JOB12");
  again.textFiles["JOB12"].lines = {"T"};
  // `reloaded` recorded both JOB12 files in its own load(), which is how it knows what to delete.
  ASSERT_TRUE(reloaded.saveTextFile(again, "JOB12", &error)) << error;
  EXPECT_FALSE(fs::exists(dir.path() + "/JOB12.coord"));
  EXPECT_FALSE(fs::exists(dir.path() + "/JOB12.fig"));
}

TEST(StoreFolderTest, BadFigureFilesAreReported) {
  // In the second case the fourth comma alone is the error, though nothing follows it; its line
  // number is 2 because comment lines are counted.
  struct Case {
    std::string fig, error;
  } cases[] = {
      {"1,2,3,4,DESC\n", "/JOB.fig: line 1: a figure point is number,north,east,elevation"},
      {"# ok\n1,2,3,4,\n", "/JOB.fig: line 2: a figure point is number,north,east,elevation"},
      {"0,2,3,4\n", "/JOB.fig: line 1: a figure point is number,north,east,elevation"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("JOB.coord", "10\n");
    dir.write("JOB.fig", c.fig);
    Hp71Store store;
    StoreFolder folder;
    std::string error;
    EXPECT_FALSE(folder.load(dir.path(), &store, &error)) << c.fig;
    // load() puts the full path before the parser's message, hence the folder in front of each
    // expected text.
    EXPECT_EQ(dir.path() + c.error, error);
  }
  ScratchDir dir;
  dir.write("LONE.fig", "1,2,3,4\n");
  // A text file of the same name does not count: a figure needs a coordinate file.
  dir.write("LONE.txt", "A TEXT FILE\n");
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  EXPECT_FALSE(folder.load(dir.path(), &store, &error));
  EXPECT_EQ(dir.path() + "/LONE.fig: no coordinate file LONE.coord for this figure", error);
}

TEST(StoreFolderTest, SampleStoreOfTheDemo) {
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  ASSERT_TRUE(folder.load(SIM_SAMPLE_DIR, &store, &error)) << error;
  EXPECT_EQ("JOB12", store.currentCoordFile);
  EXPECT_EQ("NOTES", store.currentTextFile);
  const Hp71CoordFile* job = store.coordFile("JOB12");
  ASSERT_NE(nullptr, job);
  EXPECT_EQ(16, job->descWidth);
  EXPECT_EQ(12, job->count);
  // The points match the count, so the sample's numbers run from 1 to 12 without a gap.
  EXPECT_EQ(12u, job->points.size());
  for (const auto& [number, point] : job->points)
    EXPECT_LE(point.description.size(), 16u) << number;
  // The figure runs along the curb: five points, numbered from 1.
  ASSERT_EQ(5u, job->figures.size());
  EXPECT_EQ(1, job->figures.begin()->first);
  EXPECT_EQ(5, job->figures.rbegin()->first);
  ASSERT_NE(nullptr, store.textFile("NOTES"));
  EXPECT_EQ(5u, store.textFile("NOTES")->lines.size());
}

}  // namespace
