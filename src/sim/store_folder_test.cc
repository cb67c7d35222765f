#include "sim/store_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct TempDir {
  TempDir() {
    char pattern[] = "/tmp/zebsim_store_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
  void write(const std::string& name, const std::string& content) {
    std::ofstream(path + "/" + name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) {
    std::ifstream in(path + "/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::string path;
};

TEST(StoreFolderTest, LoadsStatusCoordinateAndTextFiles) {
  TempDir dir;
  dir.write("status", "# current files\ncoord job12\ntext NOTES\n");
  dir.write("JOB12.coord",
            "16\r\n# number,north,east,elevation,description\r\n"
            "1,5000.1234,3000.5,101.25,IRON PIN, NE CORNER\r\n"
            "7, 10 , 20 ,,\r\n"
            "12,1,2\r\n");
  dir.write("notes.txt", "ONE\r\n\r\nTHREE\nSTILL THREE\r\n");
  dir.write("LF.txt", "A\nB\n");
  dir.write("README", "not an HP-71 file\n");
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  ASSERT_TRUE(folder.load(dir.path, &store, &error)) << error;
  EXPECT_EQ("JOB12", store.currentCoordFile);
  EXPECT_EQ("NOTES", store.currentTextFile);
  const Hp71CoordFile* job = store.coordFile("JOB12");
  ASSERT_NE(nullptr, job);
  EXPECT_EQ(16, job->descWidth);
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
  EXPECT_EQ(2u, store.textFiles.size());
}

TEST(StoreFolderTest, CountMayExceedTheHighestPoint) {
  Hp71CoordFile file;
  std::string error;
  ASSERT_TRUE(parseCoordFile("0,250\n3,1,2,3\n", &file, &error)) << error;
  EXPECT_EQ(0, file.descWidth);
  EXPECT_EQ(250, file.count);
  ASSERT_TRUE(parseCoordFile("20,2\n3,1,2,3\n", &file, &error)) << error;
  EXPECT_EQ(3, file.count);
}

TEST(StoreFolderTest, BadCoordinateLinesAreReported) {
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
  EXPECT_NE(std::string::npos, error.find("/nonexistent/zebsim"));
}

TEST(StoreFolderTest, SavedTextFileReadsBackTheSame) {
  TempDir dir;
  dir.write("old.coord", "10\n1,1,2,3\n");
  dir.write("notes.txt", "X\n");
  Hp71Store store;
  StoreFolder folder;
  std::string error;
  ASSERT_TRUE(folder.load(dir.path, &store, &error)) << error;
  store.remove("OLD");
  store.textFiles["OLD"].lines = {"A", "", "B\nC"};
  store.textFiles["NOTES"].lines = {"Y"};
  ASSERT_TRUE(folder.saveTextFile(store, "OLD", &error)) << error;
  ASSERT_TRUE(folder.saveTextFile(store, "NOTES", &error)) << error;
  EXPECT_EQ("A\r\n\r\nB\nC\r\n", dir.read("OLD.txt"));
  EXPECT_EQ("Y\r\n", dir.read("NOTES.txt"));
  EXPECT_FALSE(fs::exists(dir.path + "/old.coord"));
  EXPECT_FALSE(fs::exists(dir.path + "/notes.txt"));

  Hp71Store again;
  StoreFolder reloaded;
  ASSERT_TRUE(reloaded.load(dir.path, &again, &error)) << error;
  EXPECT_EQ(store.textFiles["OLD"].lines, again.textFile("OLD")->lines);
  EXPECT_EQ(nullptr, again.coordFile("OLD"));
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
  EXPECT_EQ(12u, job->points.size());
  for (const auto& [number, point] : job->points)
    EXPECT_LE(point.description.size(), 16u) << number;
  ASSERT_NE(nullptr, store.textFile("NOTES"));
  EXPECT_EQ(5u, store.textFile("NOTES")->lines.size());
}

}  // namespace
