/*
 * Runs linkjob through its argument list and checks the exit status, what is told, the normal
 * output and the bytes of the files written. The helpers at the top build a fixed-record file byte
 * by byte, so conversions from and to that format can be compared exactly. The fixture gives each
 * test its own folder, clock and report, and every run starts with an empty report. Besides
 * convert, the tests cover the refusal of output names, usage errors and the info command.
 */
#include "job/convert_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "job/linkjob.h"
#include "testing/fake_clock.h"
#include "testing/scratch_dir.h"
#include "testing/string_job_report.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// The start of JOB12 as linkfix receives it at width 16: header, records.
std::string fixedHeader(int last, int width) {
  // The number is set right-aligned in six columns, so `last` may have at most six digits.
  std::string last6 = std::to_string(last);
  last6.insert(0, 6 - last6.size(), ' ');
  std::string h = "2CORD" + last6 + ",    1,          Coordinates uploaded from Quintavellorn";
  // The width stands after 116 characters and must have two digits. The blanks then make the
  // header as long as two records: at width 16 it has 116 + 2 + 12 + 2 = 132 bytes, and a record
  // has 66.
  h.resize(116, ' ');
  h += std::to_string(width);
  h.append(2 * (width - 10), ' ');
  return h + "\r\n";
}

std::string record(const char* north, const char* east, const char* elevation,
                   std::string description, int width) {
  // Pads on the left to a fixed size; the text must not be longer than the field. The description
  // is padded on the right instead.
  auto field = [](std::string t, size_t size) { return std::string(size - t.size(), ' ') + t; };
  description.resize(static_cast<size_t>(width), ' ');
  return field(north, 17) + "," + field(east, 17) + "," + field(elevation, 11) + "," + description +
         "\r\n";
}

/// A file as linkfix writes it: points 1, 2, an empty record 3, point 4
/// without an elevation.
std::string linkfixFile() {
  // Point 3 is empty because both coordinates are 0 and the elevation is -9999; point 4 has the
  // same elevation but real coordinates, so it counts as a point. The single blank after the last
  // record belongs to the file, and the byte comparison on the way back includes it.
  return fixedHeader(4, 16) +
         record("5000.12340000", "3000.50000000", "101.25000", "IRON PIN", 16) +
         record("5012.77000000", "3004.12500000", "101.48000", "NAIL IN CURB", 16) +
         record("0.00000000", "0.00000000", "-9999.00000", "", 16) +
         record("-123.50000000", "0.25000000", "-9999.00000", "FENCE, NE", 16) + " ";
}

// The tests call runLinkjob itself, so option parsing and the choice of format by file name are
// tested along with the conversion.
class ConvertTest : public ::testing::Test {
 protected:
  /// Runs linkjob with `args`; returns the exit status.
  int run(std::vector<std::string> args) {
    // Without a fresh report, the text of an earlier run would satisfy or spoil the checks of a
    // later one.
    report = StringJobReport();
    JobContext ctx{report, clock};
    return runLinkjob(args, ctx);
  }
  ScratchDir dir;
  FakeClock clock;
  StringJobReport report;
};

TEST_F(ConvertTest, FixedToCsvAndBackGivesTheSameBytes) {
  dir.write("JOB.CRD", linkfixFile());
  // The empty record 3 gives no line and is not told, so the status stays 0. The missing elevation
  // of point 4 changes from -9999.00000 to -999999, the form used in CSV files.
  ASSERT_EQ(0, run({"convert", "JOB.CRD", "JOB.CSV"})) << report.told;
  EXPECT_EQ(
      "1,5000.12340000,3000.50000000,101.25000,IRON PIN\r\n"
      "2,5012.77000000,3004.12500000,101.48000,NAIL IN CURB\r\n"
      "4,-123.50000000,0.25000000,-999999,\"FENCE, NE\"\r\n",
      dir.read("JOB.CSV"));
  EXPECT_EQ("3 points, 1 to 4, written to JOB.CSV.\n", report.output);
  EXPECT_EQ("", report.told);
  // The CSV file does not carry the description width, so it has to be given to get the same bytes
  // back.
  ASSERT_EQ(0, run({"convert", "--width", "16", "JOB.CSV", "BACK.CRD"})) << report.told;
  EXPECT_EQ(linkfixFile(), dir.read("BACK.CRD"));
  // The temporary file must be gone once the output has its final name.
  EXPECT_FALSE(dir.exists("BACK.CRD.part"));
}

TEST_F(ConvertTest, CsvToFixedAndBackGivesTheSamePoints) {
  // The points stand in the order 1, 3, 2 on purpose: a fixed-record file places them by number,
  // so they come back as 1, 2, 3.
  std::string csv =
      "1,5000.1234,3000.5000,101.250,IRON PIN\r\n"
      "3,5025.4410,3010.0000,101.912,\"PIN, NE\"\r\n"
      "2,5012.7700,3004.1250,-999999,\r\n";
  dir.write("JOB.CSV", csv);
  ASSERT_EQ(0, run({"convert", "JOB.CSV", "JOB.CRD"})) << report.told;
  ASSERT_EQ(0, run({"convert", "JOB.CRD", "BACK.CSV"})) << report.told;
  // The fixed layout writes its own decimals; the values are the same.
  EXPECT_EQ(
      "1,5000.12340000,3000.50000000,101.25000,IRON PIN\r\n"
      "2,5012.77000000,3004.12500000,-999999,\r\n"
      "3,5025.44100000,3010.00000000,101.91200,\"PIN, NE\"\r\n",
      dir.read("BACK.CSV"));
}

TEST_F(ConvertTest, AFixedFieldHoldsTheTextAtTheLayoutsDecimals) {
  // North as written, and as the fixed-record file stores it (read back).
  const struct {
    // The text goes into the CSV line as it is, so the last case is a quoted field with blanks
    // around the number.
    const char* text;
    const char* stored;
  } cases[] = {
      {"-0.0", "0.00000000"},
      {".5", "0.50000000"},
      {"5.", "5.00000000"},
      {"007.250", "7.25000000"},
      {"-12.5", "-12.50000000"},
      {"-0.00000001", "-0.00000001"},
      {"99999999.99999999", "99999999.99999999"},  // the whole field
      {"-9999999.5", "-9999999.50000000"},
      {"+3", "3.00000000"},
      {"\" 12 \"", "12.00000000"},
  };
  // Each case writes over the files of the one before, hence --force. Status 0 matters as much as
  // the value: a different spelling, such as 007.250 for 7.25000000, must not be told as a change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dir.write("JOB.CSV", std::string("1,") + c.text + ",3000.5,101.25,X\r\n");
    ASSERT_EQ(0, run({"convert", "--force", "JOB.CSV", "JOB.CRD"})) << report.told;
    ASSERT_EQ(0, run({"convert", "--force", "JOB.CRD", "BACK.CSV"})) << report.told;
    EXPECT_EQ(std::string("1,") + c.stored + ",3000.50000000,101.25000,X\r\n",
              dir.read("BACK.CSV"));
  }
}

TEST_F(ConvertTest, EveryChangeIsToldWithItsLineAndTheStatusIsOne) {
  struct Case {
    // A std::string rather than a char pointer, because one case holds a NUL in the middle and
    // gives its length, 10, explicitly.
    std::string csvLine;
    const char* to;
    const char* told;
  } cases[] = {
      {"1,123456789.5,1,1,X", "fixed",
       "JOB.CSV:1: point 1: north 123456789.5 does not fit the "
       "fixed-record layout: stored as 99999999.00000000"},
      {"1,1.123456789,1,1,X", "fixed",
       "north 1.123456789 does not fit the fixed-record layout: "
       "stored as 1.12345679"},
      {"1,1,1,100000,X", "fixed",
       "elevation 100000 does not fit the fixed-record layout: stored "
       "as -9999.00000"},
      {"1,1,1,1,A DESCRIPTION LONGER THAN FORTY CHARACTERS", "fixed",
       "is cut to 40 characters: \"A DESCRIPTION LONGER THAN FORTY CHARACTE\""},
      {"1000000,1,1,1,X", "fixed",
       "JOB.CSV:1: point 1000000: a fixed-record file holds point "
       "numbers up to 999999: the point is left out"},
      {"1,0,0,1,X", "fixed", "north and east are 0"},
      {"12.4,1,1,1,X", "csv", "the point number 12.4 is written as 12"},
      {"1,1,1,1,\x01\xe9", "landxml", "characters that XML cannot hold"},
      {"bad", "csv", "JOB.CSV:1: not a point: it has fewer than four commas; the line is left out"},
      // A NUL after the number, which the HP-71 never sees, is still told.
      {std::string("1\0,1,1,1,X", 10), "csv", "JOB.CSV:1: not a point: its point number \"1"},
  };
  // The first case shows the limit of the field: 123456789.5 with eight decimals needs 18
  // characters and the field has 17. The elevation 100000 with five decimals needs 12 where 11
  // fit, and becomes the value for no elevation.
  for (const Case& c : cases) {
    dir.write("JOB.CSV", c.csvLine + "\r\n");
    EXPECT_EQ(1, run({"convert", "--force", "--to", c.to, "JOB.CSV", "OUT"})) << c.csvLine;
    EXPECT_THAT(report.told, HasSubstr(c.told)) << c.csvLine;
  }
  // The repeat stands after another point, so the line told must be that of the first point 7 and
  // not simply the line before.
  dir.write("JOB.CSV", "7,1,1,1,FIRST\r\n8,2,2,2,\r\n7,3,3,3,SECOND\r\n");
  EXPECT_EQ(1, run({"convert", "--force", "JOB.CSV", "OUT.CSV"}));
  EXPECT_EQ(
      "linkjob: JOB.CSV:3: point 7 is stored again (first on line 1): the first is kept, "
      "this one left out\n",
      report.told);
  EXPECT_EQ("7,1,1,1,FIRST\r\n8,2,2,2,\r\n", dir.read("OUT.CSV"));
  EXPECT_EQ("2 points, 7 to 8, written to OUT.CSV.\n", report.output);
  // Several numbers stored again, one of them twice, after a line that is
  // not a point: each is told with the line it was first on.
  dir.write("JOB.CSV", "bad\r\n7,1,1,1,FIRST\r\n8,2,2,2,\r\n7,3,3,3,\r\n8,4,4,4,\r\n7,5,5,5,\r\n");
  EXPECT_EQ(1, run({"convert", "--force", "JOB.CSV", "OUT.CSV"}));
  EXPECT_THAT(report.told, HasSubstr(":4: point 7 is stored again (first on line 2)"));
  EXPECT_THAT(report.told, HasSubstr(":5: point 8 is stored again (first on line 3)"));
  EXPECT_THAT(report.told, HasSubstr(":6: point 7 is stored again (first on line 2)"));
  EXPECT_EQ("7,1,1,1,FIRST\r\n8,2,2,2,\r\n", dir.read("OUT.CSV"));
}

TEST_F(ConvertTest, LayoutsSeparatorsAndHeader) {
  // The first point has a description with a blank and the second has none. With --space the first
  // is therefore quoted, and the second line ends with a separator before its empty field. Layouts
  // without D drop the description and still end with status 0.
  dir.write("JOB.CSV", "1,5000.1,3000.2,10.5,IRON PIN\r\n2,5001,3001,-999999,\r\n");
  struct Case {
    std::vector<std::string> options;
    const char* bytes;
  } cases[] = {
      {{}, "1,5000.1,3000.2,10.5,IRON PIN\r\n2,5001,3001,-999999,\r\n"},
      {{"--layout", "PENZD", "--header"},
       "Point,East,North,Elevation,Description\r\n1,3000.2,5000.1,10.5,IRON PIN\r\n"
       "2,3001,5001,-999999,\r\n"},
      {{"--layout", "PNEZ", "--tab"}, "1\t5000.1\t3000.2\t10.5\r\n2\t5001\t3001\t-999999\r\n"},
      {{"--layout=PENZ", "--space"}, "1 3000.2 5000.1 10.5\r\n2 3001 5001 -999999\r\n"},
      {{"--space"}, "1 5000.1 3000.2 10.5 \"IRON PIN\"\r\n2 5001 3001 -999999 \r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"convert", "--force"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"JOB.CSV", "OUT.TXT"});
    EXPECT_EQ(0, run(args)) << report.told;
    EXPECT_EQ(c.bytes, dir.read("OUT.TXT")) << c.options.size();
  }
}

TEST_F(ConvertTest, OutIsNeverTheInputAndReplacedOnlyWithForce) {
  dir.write("JOB.CSV", "1,1,1,1,X\r\n");
  dir.write("OLD.DXF", "old");
  dir.makeDir("SUB");
  // A hard link is the same file under an unrelated name, so comparing paths would not find it.
  std::filesystem::create_hard_link(dir.path() + "/JOB.CSV", dir.path() + "/LINK.CSV");
  struct Case {
    std::vector<std::string> args;
    const char* told;
  } cases[] = {
      {{"convert", "--force", "JOB.CSV", "JOB.CSV"}, "JOB.CSV is the input file"},
      {{"convert", "--force", "JOB.CSV", "SUB/../JOB.CSV"}, "is the input file"},
      {{"convert", "--force", "JOB.CSV", "LINK.CSV"}, "LINK.CSV is the input file"},
      {{"convert", "JOB.CSV", "OLD.DXF"}, "OLD.DXF exists: give --force to replace it"},
      {{"plot", "JOB.CSV", "OLD.DXF"}, "OLD.DXF exists"},
      {{"convert", "--force", "--to", "csv", "JOB.CSV", "SUB"}, "SUB is a folder"},
  };
  // Most cases give --force, which must not help when the output is the input or a folder. SUB has
  // no extension to choose a format by, so that case names it with --to.
  for (const Case& c : cases) {
    EXPECT_EQ(1, run(c.args));
    EXPECT_THAT(report.told, HasSubstr(c.told));
  }
  // After all the refusals neither the input nor the old output may have changed; the run below
  // then shows that --force does replace the old one.
  EXPECT_EQ("1,1,1,1,X\r\n", dir.read("JOB.CSV"));
  EXPECT_EQ("old", dir.read("OLD.DXF"));
  EXPECT_EQ(0, run({"convert", "--force", "JOB.CSV", "OLD.DXF"}));
  EXPECT_THAT(dir.read("OLD.DXF"), HasSubstr("POINT"));
}

TEST_F(ConvertTest, UsageErrorsHaveStatusTwo) {
  // None of the files named here exist, yet the status is 2 and not 1: the arguments are judged
  // before a file is opened.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {},
           {"draw", "A"},
           {"info"},
           {"convert", "A.CSV"},
           {"convert", "A.CSV", "B.PDF"},
           {"convert", "--to", "pdf", "A.CSV", "B"},
           {"convert", "--width", "9", "A.CSV", "B.CRD"},
           {"convert", "--width", "12", "A.CSV", "B.CSV"},
           {"convert", "--layout", "NEZ", "A.CSV", "B.CSV"},
           {"convert", "--tab", "A.CSV", "B.DXF"},
           {"convert", "--tab", "--space", "A.CSV", "B.CSV"},
           {"convert", "--units", "yard", "A.CSV", "B.XML"},
           {"plot", "--labels", "all", "A.CSV", "B.SVG"},
           {"info", "--force", "A.CSV"},
           {"info", "--frobnicate", "A.CSV"},
       }) {
    // The message gives only the number of arguments, as a hint to which case failed.
    EXPECT_EQ(2, run(args)) << args.size();
    EXPECT_THAT(report.told, HasSubstr("Try 'linkjob --help'"));
  }
  EXPECT_EQ(0, run({"--help"}));
  EXPECT_THAT(report.output, HasSubstr("Usage: linkjob info FILE"));
  EXPECT_EQ(0, run({"-V"}));
  EXPECT_THAT(report.output, HasSubstr("linkjob 0"));
}

TEST_F(ConvertTest, InfoSaysWhatTheFileHolds) {
  // Point 2 is stored twice, and both lines count in the 4 points and in the 2 without elevation,
  // though the number is listed once. The heading line is reported like any other line that is not
  // a point, and info still ends with 0.
  dir.write("JOB.CSV",
            "Point,North,East,Elevation,Description\r\n"
            "1,5000.1234,3000.5000,101.250,IRON PIN\r\n"
            "2,5012.7700,3004.1250,-999999,IRON PIN\r\n"
            "5,5030.2500,3041.3300,102.305,FENCE CORNER\r\n"
            "2,5012.7700,3004.1250,-999999,AGAIN\r\n"
            "7,x,1,1,\r\n");
  EXPECT_EQ(0, run({"info", "JOB.CSV"}));
  EXPECT_EQ(
      "JOB.CSV: comma-separated coordinate file\n"
      "4 points, 1 to 5\n"
      "missing in the range (2): 3, 4\n"
      "stored more than once (1): 2 (lines 3 and 5)\n"
      "without elevation (2): 2\n"
      "north 5000.1234 to 5030.2500\n"
      "east 3000.5000 to 3041.3300\n"
      "elevation 101.250 to 102.305\n"
      "line 1: not a point: its point number \"Point\" is not a number\n"
      "line 6: not a point: north \"x\" is not a number\n",
      report.output);
  // The empty record 3 is listed both as missing and as empty, and its zeros stay out of the
  // ranges: the lowest east is 0.25000000 from point 4.
  dir.write("JOB.CRD", linkfixFile());
  EXPECT_EQ(0, run({"info", "JOB.CRD"}));
  EXPECT_EQ(
      "JOB.CRD: fixed-record coordinate file, description width 16\n"
      "header: points 1 to 4\n"
      "3 points, 1 to 4\n"
      "missing in the range (1): 3\n"
      "empty records (1): 3\n"
      "without elevation (1): 4\n"
      "north -123.50000000 to 5012.77000000\n"
      "east 0.25000000 to 3004.12500000\n"
      "elevation 101.25000 to 101.48000\n",
      report.output);
  // An unreadable file gives 1, unlike the usage errors, which give 2.
  EXPECT_EQ(1, run({"info", "MISSING.CSV"}));
  EXPECT_THAT(report.told, HasSubstr("cannot read MISSING.CSV"));
}

}  // namespace
