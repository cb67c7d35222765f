// linkjob on files that the built programs received from zebsim: what info
// says, conversions read back by readers nobody here wrote (GDAL's ogrinfo,
// xmllint), round trips between the two programs' layouts, and the picture
// rendered by rsvg-convert.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

using ::testing::HasSubstr;

/// One point of the sample job, as the HP-71 file holds it.
struct SamplePoint {
  int number;
  double north, east, elevation;
  // False when the file gives -9999 or less. The elevation field then still holds that number, so
  // the tests look here before they compare it.
  bool hasElevation;
  std::string description;
};

// Takes the points from the simulator's own sample file, so that the expected values do not pass
// through the programs under test. The points keep the file's order, and the tests match them by
// index.
std::vector<SamplePoint> samplePoints() {
  std::vector<SamplePoint> points;
  std::istringstream in(readFile(std::string(LINK_SOURCE_DIR) + "/src/sim/sample/JOB12.coord"));
  std::string line;
  while (std::getline(in, line)) {
    // A point line has at least four commas; other lines of the file are skipped.
    if (std::count(line.begin(), line.end(), ',') < 4) continue;
    std::vector<std::string> f;
    std::stringstream s(line);
    // The size test comes before getline, so the loop stops after four fields and leaves the rest
    // of the line unread. That rest is the description, with the commas it may hold:
    // "7,5005.0,3050.0,100.6,PIN, OLD" gives "PIN, OLD".
    for (std::string part; f.size() < 4 && std::getline(s, part, ',');) f.push_back(part);
    std::string rest;
    std::getline(s, rest);
    double elevation = std::stod(f[3]);
    points.push_back(
        {std::stoi(f[0]), std::stod(f[1]), std::stod(f[2]), elevation, elevation > -9999, rest});
  }
  return points;
}

/// What a command did: its exit status, standard output and error.
struct Ran {
  int status;
  std::string out, err;
};

// The shell's own "command -v" exits with 0 only when it finds the tool, so a test can skip itself
// where a reader is not installed.
bool haveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// GoogleTest makes a new fixture object for each test, so each one has its own scratch folder and
// receives both files afresh. The tests may therefore leave files behind and use the same names.
class LinkjobE2eTest : public testing::Test {
 protected:
  /// Runs `command` (a shell line) in the scratch folder.
  Ran run(const std::string& command) {
    std::string output;
    // The redirections bind to the last command of `command`. In "a && b" the output of a goes to
    // `output`, which is dropped, and if a fails out.txt and err.txt keep what an earlier run
    // left: check the status before using out. The tests also write an OUT.TXT, which is a
    // different file only where the file system tells capitals apart.
    int status = runPiped({"/bin/sh", "-c", command + " >out.txt 2>err.txt"}, "", dir, &output, 60);
    return {status, readFile(dir + "/out.txt"), readFile(dir + "/err.txt")};
  }
  Ran linkjob(const std::string& args) { return run(buildDir() + "/linkjob " + args); }

  /// Receives the sample JOB12 with `program` into the PC file `name`.
  void receive(const std::string& program, const std::string& name, const std::string& prompt) {
    // Declared before the session, so that at the end of the receive the program's session is
    // destroyed first and the simulator after it.
    BackgroundProcess sim;
    ASSERT_EQ("", startSampleZebsim(sim, dir));
    PtySession p;
    p.start({buildDir() + "/" + program, "--com1", dir + "/com1"}, dir);
    ASSERT_EQ("", signOn(p));
    p.send("2");
    // The program's questions in the order it asks them, each with the keys that answer it; "\r"
    // takes the default. Only the destination prompt differs between the two programs. The
    // defaults JOB12 and 12 come from the sample, so a change to the sample has to be followed
    // here.
    const std::pair<const char*, std::string> steps[] = {
        {"Enter HP-71 source coordinate file (default = JOB12) > ", "\r"},
        {prompt.c_str(), name + "\r"},
        {"Do you wish to print a listing of the transferred points? (Y/N)", "n"},
        {"Enter first point to transfer (default = 1) > ", "\r"},
        {"Enter last point to transfer (default = 12) > ", "\r"},
        {"Do you wish to transfer more? (Y/N)", "n"},
        {"<ESC> = EXIT", "\x1b"},
    };
    for (const auto& step : steps) {
      ASSERT_TRUE(p.expect(step.first, 60)) << p.output();
      p.send(step.second);
    }
    EXPECT_EQ(0, p.wait());
    // Callers give the name in capitals because the programs create the file that way: "back.txt"
    // typed at the prompt becomes BACK.TXT.
    ASSERT_TRUE(readFile(dir + "/" + name).size() > 100);
  }

  // A failed ASSERT leaves only the receive it stands in, so the second receive still runs.
  // GoogleTest then skips the test's body because of the fatal failure.
  void SetUp() override {
    receive("linkfix", "JOB12.CRD", "Enter Velmira destination file name > ");
    receive("linkcsv", "JOB12.CSV", "Enter PC destination file name > ");
  }

  // Has to stay in front of dir, which is initialised from it.
  ScratchDir scratch;
  std::string dir = scratch.path();
  std::vector<SamplePoint> sample = samplePoints();
};

/// The features ogrinfo lists: each its fields and its geometry line.
struct Feature {
  // The map sorts by field name, so going through it gives the names' order and not the order in
  // which ogrinfo listed them.
  std::map<std::string, std::string> fields;
  std::string geometry;
};

// Reads ogrinfo's listing line by line. An "OGRFeature(" line opens a feature and the lines after
// it fill that one; what comes before the first feature is ignored.
std::vector<Feature> features(const std::string& ogrinfo) {
  std::vector<Feature> list;
  std::istringstream in(ogrinfo);
  std::string line;
  while (std::getline(in, line)) {
    // In "  Layer (String) = POINTS" the " (" is at 7 and the ") = " at 15, so the name is the 5
    // characters from 2 and the value starts at 19. A geometry line has " (" but no ") = ", and so
    // falls through to the last branch.
    size_t type = line.find(" (");
    size_t value = line.find(") = ");
    if (line.rfind("OGRFeature(", 0) == 0) {
      list.emplace_back();
    } else if (!list.empty() && line.rfind("  ", 0) == 0 && line[2] != ' ' &&
               type != std::string::npos && value != std::string::npos && type < value) {
      list.back().fields[line.substr(2, type - 2)] = line.substr(value + 4);
    } else if (!list.empty() && line.rfind("  POINT", 0) == 0) {
      list.back().geometry = line.substr(2);
    }
  }
  return list;
}

/// The value of attribute `name` in the element text `element`; "" when none.
std::string attribute(const std::string& element, const std::string& name) {
  // The space in front keeps "name" from matching the end of a longer attribute name. It is also
  // one of the 3 characters added below, with the equals sign and the opening quote. The value is
  // returned as written, with no XML entities decoded.
  size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  at += name.size() + 3;
  return element.substr(at, element.find('"', at) - at);
}

/// Each element `<TAG ...>` in `text`, from its "<" up to its ">" and, when it
/// has content, the content up to the next "<".
std::vector<std::pair<std::string, std::string>> elements(const std::string& text,
                                                          const std::string& tag) {
  std::vector<std::pair<std::string, std::string>> list;
  // The space after the tag keeps "CgPoint" from matching "<CgPoints>".
  for (size_t at = text.find("<" + tag + " "); at != std::string::npos;
       at = text.find("<" + tag + " ", at + 1)) {
    size_t end = text.find('>', at);
    size_t close = text.find('<', end);
    list.push_back({text.substr(at, end - at), text.substr(end + 1, close - end - 1)});
  }
  return list;
}

/// The numbers of a geometry line: "POINT Z (3000.5 5000.1234 101.25)".
std::vector<double> coordinates(const std::string& geometry) {
  std::vector<double> values;
  // Reading stops at the first thing that is no number, such as the closing bracket. An empty
  // geometry gives no values: npos + 1 is 0, and the stream is empty.
  std::istringstream in(geometry.substr(geometry.find('(') + 1));
  for (double v; in >> v;) values.push_back(v);
  return values;
}

TEST_F(LinkjobE2eTest, ConversionsAreReadBackByIndependentReaders) {
  if (!haveTool("ogrinfo") || !haveTool("xmllint")) GTEST_SKIP() << "scripts/install-deps";
  for (std::string source : {"JOB12.CRD", "JOB12.CSV"}) {
    SCOPED_TRACE(source);
    // DXF: each POINT followed by the TEXT of its number.
    Ran r = linkjob("convert --force " + source + " OUT.DXF");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("12 points, 1 to 12, written to OUT.DXF.\n", r.out);
    r = run("ogrinfo -ro -al -q OUT.DXF");
    ASSERT_EQ(0, r.status) << r.err;
    std::vector<Feature> dxf = features(r.out);
    size_t k = 0;
    for (size_t i = 0; i < dxf.size(); ++i) {
      // Each point is checked from its POINTS feature on; its number and description are found by
      // looking ahead from there.
      if (dxf[i].fields["Layer"] != "POINTS") continue;
      ASSERT_LT(k, sample.size());
      const SamplePoint& p = sample[k++];
      std::vector<double> c = coordinates(dxf[i].geometry);
      // A point without elevation has to come out with two coordinates, not with a made-up height.
      ASSERT_EQ(p.hasElevation ? 3u : 2u, c.size()) << dxf[i].geometry;
      // DXF has x first, which is the east; LandXML below has the north first.
      EXPECT_DOUBLE_EQ(p.east, c[0]);
      EXPECT_DOUBLE_EQ(p.north, c[1]);
      if (p.hasElevation) {
        EXPECT_DOUBLE_EQ(p.elevation, c[2]);
      }
      ASSERT_LT(i + 1, dxf.size());
      EXPECT_EQ("POINT_NUMBERS", dxf[i + 1].fields["Layer"]);
      EXPECT_EQ(std::to_string(p.number), dxf[i + 1].fields["Text"]);
      bool described = false;
      // The search ends at the next POINTS feature, so that a later point's description is not
      // taken for this one's.
      for (size_t j = i + 2; j < dxf.size() && dxf[j].fields["Layer"] != "POINTS"; ++j) {
        if (dxf[j].fields["Layer"] == "DESCRIPTIONS") {
          EXPECT_EQ(p.description, dxf[j].fields["Text"]);
          described = true;
        }
      }
      EXPECT_EQ(!p.description.empty(), described) << p.number;
    }
    // Without this a listing with no or too few points would pass, as the loop checks only what it
    // finds.
    EXPECT_EQ(sample.size(), k);

    // The separated layouts, through GDAL's CSV reader.
    struct Layout {
      const char* options;
      const char* open;
      bool eastFirst, description;
    } layouts[] = {
        {"", "-oo HEADERS=NO CSV:OUT.TXT", false, true},
        {"--layout PENZD --tab --header", "CSV:OUT.TXT", true, true},
        {"--layout PNEZ --space", "-oo HEADERS=NO CSV:OUT.TXT", false, false},
    };
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(layout.options);
      r = linkjob(std::string("convert --force ") + layout.options + " " + source + " OUT.TXT");
      ASSERT_EQ(0, r.status) << r.err;
      r = run(std::string("ogrinfo -ro -al -q ") + layout.open);
      ASSERT_EQ(0, r.status) << r.err;
      std::vector<Feature> rows = features(r.out);
      ASSERT_EQ(sample.size(), rows.size()) << r.out;
      for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> v;
        // Without a header GDAL names the columns field_1, field_2 and so on, which sort in column
        // order as long as there are fewer than ten. Names from a header would sort as
        // Description, East, Elevation, North, Point, so those are picked by name below.
        for (auto& f : rows[i].fields) v.push_back(f.second);  // in field order
        if (std::string(layout.options).find("--header") != std::string::npos)
          v = {rows[i].fields["Point"], rows[i].fields["East"], rows[i].fields["North"],
               rows[i].fields["Elevation"], rows[i].fields["Description"]};
        const SamplePoint& p = sample[i];
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(std::to_string(p.number), v[0]);
        EXPECT_DOUBLE_EQ(layout.eastFirst ? p.east : p.north, std::stod(v[1]));
        EXPECT_DOUBLE_EQ(layout.eastFirst ? p.north : p.east, std::stod(v[2]));
        // The separated layouts have no empty elevation: a point without one carries -999999.
        EXPECT_DOUBLE_EQ(p.hasElevation ? p.elevation : -999999, std::stod(v[3]));
        if (layout.description) {
          EXPECT_EQ(p.description, v.size() > 4 ? v[4] : "");
        }
      }
    }

    // LandXML: a well-formed document whose CgPoints hold the points.
    r = linkjob("convert --force " + source + " OUT.XML");
    ASSERT_EQ(0, r.status) << r.err;
    // The XPath is tried only on a document that parses. It goes by local-name() because a plain
    // //CgPoint matches no element that is in an XML namespace.
    r = run("xmllint --noout OUT.XML && xmllint --xpath \"//*[local-name()='CgPoint']\" OUT.XML");
    ASSERT_EQ(0, r.status) << r.err;
    size_t n = 0;
    for (const auto& element : elements(r.out, "CgPoint")) {
      ASSERT_LT(n, sample.size());
      const SamplePoint& p = sample[n++];
      EXPECT_EQ(std::to_string(p.number), attribute(element.first, "name"));
      EXPECT_EQ(p.description, attribute(element.first, "code"));
      std::vector<double> c = coordinates("(" + element.second);
      ASSERT_EQ(p.hasElevation ? 3u : 2u, c.size());
      EXPECT_DOUBLE_EQ(p.north, c[0]);
      EXPECT_DOUBLE_EQ(p.east, c[1]);
      if (p.hasElevation) {
        EXPECT_DOUBLE_EQ(p.elevation, c[2]);
      }
    }
    EXPECT_EQ(sample.size(), n);
    EXPECT_THAT(readFile(dir + "/OUT.XML"), HasSubstr("linearUnit=\"meter\""));
  }
}

TEST_F(LinkjobE2eTest, RoundTripsGiveTheSamePointsAndBytes) {
  Ran r = linkjob("convert JOB12.CRD BACK.CSV");
  ASSERT_EQ(0, r.status) << r.err;
  // The comma-separated layout does not carry the description width, so it is given here. It has
  // to be the 16 of the received file for the bytes to agree.
  r = linkjob("convert --width 16 BACK.CSV BACK.CRD");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(readFile(dir + "/JOB12.CRD"), readFile(dir + "/BACK.CRD"));
  // The comma-separated file through the fixed layout: the same values.
  r = linkjob("convert --width 16 JOB12.CSV VIA.CRD");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(readFile(dir + "/JOB12.CRD"), readFile(dir + "/VIA.CRD"));
  r = linkjob("convert VIA.CRD AGAIN.CSV");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(readFile(dir + "/BACK.CSV"), readFile(dir + "/AGAIN.CSV"));
}

TEST_F(LinkjobE2eTest, InfoTellsGapsDuplicatesMissingElevationsAndBadLines) {
  // Point 4 taken out, point 7 stored again, a line that is no point.
  std::string csv = readFile(dir + "/JOB12.CSV");
  // The line break in front makes sure that "4," starts a line; the + 2 steps over it, so that
  // point 3's line keeps its end.
  size_t four = csv.find("\r\n4,") + 2;
  csv.erase(four, csv.find("\r\n", four) + 2 - four);
  csv += "7,5005.0210,3049.9990,100.640,MANHOLE AGAIN\r\nTOTAL 12\r\n";
  writeFile(dir + "/EDITED.CSV", csv);
  Ran r = linkjob("info EDITED.CSV");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(
      "EDITED.CSV: comma-separated coordinate file\n"
      "12 points, 1 to 12\n"
      "missing in the range (1): 4\n"
      "stored more than once (1): 7 (lines 6 and 12)\n"
      "without elevation (1): 5\n"
      "north 4990.0000 to 5030.2500\n"
      "east 3000.5000 to 3052.0400\n"
      "elevation 100.401 to 101.912\n"
      "line 13: not a point: it has fewer than four commas\n",
      r.out);
  r = linkjob("info JOB12.CRD");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_THAT(r.out, HasSubstr("JOB12.CRD: fixed-record coordinate file, description width 16\n"));
  EXPECT_THAT(r.out, HasSubstr("12 points, 1 to 12\n"));
  EXPECT_THAT(r.out, HasSubstr("without elevation (1): 5\n"));
  // A conversion of the edited file tells the second 7 and the bad line.
  r = linkjob("convert EDITED.CSV EDITED.DXF");
  // The conversion reports the trouble in its status but still writes the file: 11 points, since
  // the second 7 is left out, and still 1 to 12, since 4 lies inside the range.
  EXPECT_EQ(1, r.status);
  EXPECT_THAT(r.err, HasSubstr("EDITED.CSV:12: point 7 is stored again (first on line 6)"));
  EXPECT_THAT(r.err, HasSubstr("EDITED.CSV:13: not a point"));
  EXPECT_EQ("11 points, 1 to 12, written to EDITED.DXF.\n", r.out);
}

TEST_F(LinkjobE2eTest, TheRenderedPictureHasItsMarksWhereTheCoordinatesSay) {
  if (!haveTool("rsvg-convert") || !haveTool("python3")) GTEST_SKIP() << "scripts/install-deps";
  Ran r = linkjob("plot --labels both JOB12.CSV JOB12.SVG");
  ASSERT_EQ(0, r.status) << r.err;
  r = run("rsvg-convert -o JOB12.PNG JOB12.SVG");
  ASSERT_EQ(0, r.status) << r.err;
  // The centres as drawn, one circle per point in the file's order.
  std::string svg = readFile(dir + "/JOB12.SVG");
  std::vector<std::pair<double, double>> at;
  for (const auto& element : elements(svg, "circle"))
    at.push_back(
        {std::stod(attribute(element.first, "cx")), std::stod(attribute(element.first, "cy"))});
  ASSERT_EQ(sample.size(), at.size());
  // North up, one scale both ways: every mark follows from points 1 and 7.
  double scale = (at[6].first - at[0].first) / (sample[6].east - sample[0].east);
  ASSERT_GT(scale, 0);
  std::string pixels =
      "python3 " + std::string(LINK_SOURCE_DIR) + "/tests/e2e/png_pixel.py JOB12.PNG";
  for (size_t i = 0; i < sample.size(); ++i) {
    EXPECT_NEAR(at[0].first + (sample[i].east - sample[0].east) * scale, at[i].first, 0.02);
    // Minus, because y grows downwards in SVG while north is up.
    EXPECT_NEAR(at[0].second - (sample[i].north - sample[0].north) * scale, at[i].second, 0.02);
    // The mark's edge is drawn there in the rendered picture (a filled
    // mark is dark at its centre too).
    pixels += " " + std::to_string(at[i].first + 2.5) + " " + std::to_string(at[i].second);
    // The mark of a point without elevation is not filled, so its centre is not asked for.
    if (sample[i].hasElevation)
      pixels += " " + std::to_string(at[i].first) + " " + std::to_string(at[i].second);
  }
  r = run(pixels);
  ASSERT_EQ(0, r.status) << r.err;
  std::istringstream grey(r.out);
  int count = 0;
  // The number shown counts the pixels asked for, not the points: points 1 to 4 give pixels 0 to
  // 7, point 5 has no elevation and gives only pixel 8, and point 6 starts at 9.
  for (int g; grey >> g; ++count) EXPECT_LT(g, 160) << "pixel " << count;
  EXPECT_EQ(23, count);  // 12 edges and 11 filled centres
  EXPECT_THAT(svg, HasSubstr("JOB12.CSV: 12 points"));
}

}  // namespace
