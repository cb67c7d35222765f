// The Windows programs, cross-built into the Windows build folder, run under
// wine with COM1 mapped to zebsim's pseudo-terminal, and the Linux programs
// do the same job: the screens, the bytes on the wire and the files must be
// the same. Skipped when the Windows programs have not been built or wine
// cannot run here.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/fixed_file_text.h"
#include "testing/plain_screen.h"
#include "testing/program_under_test.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/terminal_model.h"

namespace {

/// The Windows build folder: LINK_WINDOWS_BUILD_DIR from the environment,
/// else the one the build was configured with.
std::string windowsBuildDir() {
  const char* dir = std::getenv("LINK_WINDOWS_BUILD_DIR");
  return dir != nullptr ? dir : LINK_WINDOWS_BUILD_DIR;
}

std::string wineRun() { return std::string(LINK_SOURCE_DIR) + "/scripts/wine-run"; }

/// One operator step: wait until `prompt` is on the screen, then type `keys`.
struct Step {
  std::string prompt;
  std::string keys;
};

/// What one run of a job leaves behind.
struct JobResult {
  std::string screen;  ///< plainScreen() of the output from the port question on
  std::string wire;    ///< every byte the HP-71 received
  std::map<std::string, std::string> files;
  int status = -1;
  std::string output;  ///< what the program wrote to its terminal
};

struct Job {
  std::vector<Step> steps;
  std::map<std::string, std::string> inputFiles;
  std::vector<std::string> outputFiles;
  /// Whether Ctrl+C is typed after the last step.
  bool endWithCtrlC = false;
};

/// wine puts its terminal in raw mode only once the program waits for a key,
/// a moment after the screen has been written: keys typed before are echoed
/// by the terminal. Waits for that (5 s at most).
void waitForRawTerminal(PtySession& program) {
  for (int i = 0; i < 500 && (program.settings().c_lflag & ECHO); ++i) usleep(10000);
}

/// The screen as the Windows console shows it, in the bytes of the Linux
/// program: wine writes a character of the ANSI code page (here Latin-1, as
/// the file's bytes read there) to its terminal in UTF-8.
std::string latin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      out += utf8[i];
    }
  }
  return out;
}

struct WineE2eTest : testing::TestWithParam<ProgramUnderTest> {
  void SetUp() override {
    if (access((windowsBuildDir() + "/" + GetParam().name + ".exe").c_str(), X_OK) != 0)
      GTEST_SKIP() << "no " << GetParam().name << ".exe in " << windowsBuildDir()
                   << " (scripts/test builds it where the cross compiler is installed)";
    std::string out;
    if (runPiped({wineRun(), "--check"}, "", ".", &out) != 0)
      GTEST_SKIP() << "wine cannot run here: " << out;
  }

  /// Runs `job` with the Linux program, or with the Windows one under wine,
  /// on a terminal of type `term`.
  JobResult run(const Job& job, bool underWine, const std::string& term = "dumb") {
    JobResult result;
    ScratchDir scratch;
    std::string dir = scratch.path();
    for (const auto& [name, bytes] : job.inputFiles) writeFile(dir + "/" + name, bytes);
    BackgroundProcess sim;
    std::string started = startSampleZebsim(sim, dir);
    EXPECT_EQ("", started);
    if (!started.empty()) return result;
    std::string com1 = windowsBuildDir() + "/wine-ports/com1";
    std::vector<std::string> argv = {buildDir() + "/" + GetParam().name, "--com1", dir + "/com1"};
    if (underWine) {
      // wine's registry maps COM1 to this link (scripts/wine-run).
      std::error_code ec;
      std::filesystem::create_directories(windowsBuildDir() + "/wine-ports", ec);
      unlink(com1.c_str());
      EXPECT_EQ(0, symlink((dir + "/com1").c_str(), com1.c_str()));
      argv = {wineRun(),
              "--prefix",
              windowsBuildDir() + "/wine-prefix",
              windowsBuildDir() + "/" + GetParam().name + ".exe",
              "--com1",
              "COM1"};
    }
    argv.insert(argv.end(), {"--printer", dir + "/printed.txt"});
    PtySession program;
    program.setTerm(term);
    program.start(argv, dir);
    bool complete = true;
    for (const Step& step : job.steps) {
      if (!program.expectPlain(step.prompt)) {
        ADD_FAILURE() << (underWine ? "under wine" : "on Linux") << ": no \"" << step.prompt
                      << "\" on the screen:\n"
                      << plainScreen(program.output());
        complete = false;
        break;
      }
      if (underWine) waitForRawTerminal(program);
      program.send(step.keys);
      // wine reads keys that follow ESC closely as Alt and a key.
      if (step.keys.find('\x1b') != std::string::npos) usleep(300000);
    }
    if (complete && job.endWithCtrlC) program.send("\x03");
    result.status = program.wait(30);
    result.output = program.output();
    if (underWine) unlink(com1.c_str());
    sim.stop();
    std::string plain = plainScreen(program.output());
    if (underWine) plain = latin1(plain);
    size_t from = plain.find("COMM port = ");
    result.screen = from == std::string::npos ? plain : plain.substr(from);
    // The one difference by design: the port's device, shown on the port screen.
    std::string device = underWine ? "(COM1)" : "(" + dir + "/com1)";
    size_t at = result.screen.find(device);
    if (at != std::string::npos) result.screen.replace(at, device.size(), "(DEVICE)");
    result.wire = readFile(dir + "/wire.log");
    for (const std::string& name : job.outputFiles) result.files[name] = readFile(dir + "/" + name);
    return result;
  }

  /// Runs `job` both ways and compares everything it left behind.
  void expectTheSameBothWays(const Job& job, int status) {
    JobResult linux = run(job, false);
    JobResult wine = run(job, true);
    EXPECT_EQ(status, linux.status);
    EXPECT_EQ(linux.status, wine.status);
    EXPECT_EQ(linux.screen, wine.screen);
    EXPECT_EQ(linux.wire, wine.wire);
    EXPECT_NE("", linux.wire);
    for (const std::string& name : job.outputFiles) {
      EXPECT_NE("", linux.files[name]) << name;
      EXPECT_EQ(linux.files[name], wine.files[name]) << name;
    }
  }

  /// From the port question to the menu.
  static std::vector<Step> signOnSteps() {
    return {{"Okay? (Y/N)", "y"}, {"Touch any key when ready.", " "}, {"<ESC> = EXIT", ""}};
  }

  static Job withSignOn(std::vector<Step> steps) {
    Job job;
    job.steps = signOnSteps();
    job.steps.back().keys = steps.front().keys;
    job.steps.insert(job.steps.end(), steps.begin() + 1, steps.end());
    return job;
  }
};

TEST_P(WineE2eTest, CoordinatesReceivedAreTheSame) {
  std::string file = GetParam().fixed ? "JOB12.CRD" : "JOB12.CSV";
  Job job = withSignOn({
      {"", "2"},
      {"Enter HP-71 source coordinate file (default = JOB12) > ", "\r"},
      {GetParam().destinationPrompt, file + "\r"},
      {"Do you wish to print a listing of the transferred points? (Y/N)", "n"},
      {"Enter first point to transfer (default = 1) > ", "2\r"},
      {"Enter last point to transfer (default = 12) > ", "\r"},
      {"Do you wish to transfer more? (Y/N)", "n"},
      {"<ESC> = EXIT", "\x1b"},
  });
  job.outputFiles = {file};
  expectTheSameBothWays(job, 0);
}

TEST_P(WineE2eTest, TheProgressLineStandsOnTheBottomRowAndGoesWithItsTitle) {
  Job job = withSignOn({
      {"", "2"},
      {"Enter HP-71 source coordinate file (default = JOB12) > ", "\r"},
      {GetParam().destinationPrompt, "R.DAT\r"},
      {"Do you wish to print a listing of the transferred points? (Y/N)", "n"},
      {"Enter first point to transfer (default = 1) > ", "\r"},
      {"Enter last point to transfer (default = 12) > ", "\r"},
      {"Do you wish to transfer more? (Y/N)", "n"},
      {"<ESC> = EXIT", "\x1b"},
  });
  JobResult wine = run(job, true, "xterm");
  EXPECT_EQ(0, wine.status);
  const std::string first = "Receiving JOB12: 0 of up to 12 points, 0%";
  size_t drawn = wine.output.find(first + "\0338");
  ASSERT_NE(std::string::npos, drawn) << wine.output;
  TerminalModel before(25, 80), during(25, 80), after(25, 80);
  before.feed(wine.output.substr(0, wine.output.find("Receiving JOB12")));
  during.feed(wine.output.substr(0, drawn + first.size() + 2));
  after.feed(wine.output);
  EXPECT_EQ(first, during.bottomRow()) << during.text();
  EXPECT_EQ(23, during.scrollBottom());
  EXPECT_EQ(first, during.title());
  EXPECT_TRUE(after.regionIsWholeScreen());
  EXPECT_EQ(before.title(), after.title());
  EXPECT_GT(wine.output.rfind("\x1b[r"), wine.output.rfind("Receiving JOB12: "))
      << "the region is reset after the last draw";
}

TEST_P(WineE2eTest, CoordinatesSentAreTheSame) {
  std::string file = GetParam().fixed ? "PTS.CRD" : "PTS.CSV";
  std::string bytes =
      GetParam().fixed
          ? fixedHeader(16, "     3", "    1") +
                fixedRecord("5000.12340000", "3000.50000000", "101.25000", "IRON PIN        ") +
                emptyRecord(16) +
                fixedRecord("5025.44100000", "3010.00000000", "-9999.00000", "NAIL IN CURB    ")
          : "1,5000.1234,3000.5000,101.250,IRON PIN\r\n"
            "3,5025.4410,3010.0000,-999999,\"NAIL, CURB\"\r\n";
  Job job = withSignOn({
      {"", "1"},
      {"Enter HP-71 destination coordinate file (default = JOB12) > ", "\r"},
      {GetParam().sourcePrompt, file + "\r"},
      {"Enter first point to transfer (default = 1) > ", "\r"},
      {"Enter last point to transfer", "\r"},
      {"Do you wish to transfer more? (Y/N)", "n"},
      {"<ESC> = EXIT", "\x1b"},
  });
  job.inputFiles = {{file, bytes}};
  job.outputFiles = {file};  // read only: it stays as it was
  expectTheSameBothWays(job, 0);
}

TEST_P(WineE2eTest, ATextFileSentIsTheSame) {
  Job job = withSignOn({
      {"", "3"},
      {"Enter PC text file name > ", "field.txt\r"},
      {"Enter HP-71 text file name > ", "upload\r"},
      {"lines sent from FIELD.TXT to the HP-71.", ""},
      {"<ESC> = EXIT", "\x1b"},
  });
  job.inputFiles = {{"FIELD.TXT", "LINE ONE\r\nsecond line\r\n\r\nlast \xe9\x01"}};
  expectTheSameBothWays(job, 0);
}

TEST_P(WineE2eTest, CtrlCRunsTheAbortSequence) {
  Job job;
  job.steps = signOnSteps();
  job.endWithCtrlC = true;
  expectTheSameBothWays(job, 130);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WineE2eTest, testing::ValuesIn(kBothPrograms), programName);

/// The file as it is, but the time a LandXML file is dated with.
std::string withoutDate(std::string bytes) {
  for (const char* attribute : {" date=\"", " time=\""}) {
    size_t at = bytes.find(attribute);
    if (at != std::string::npos) bytes.erase(at, bytes.find('"', at + 7) - at + 1);
  }
  return bytes;
}

std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(WineLinkjobTest, ConversionsAreTheSameAsOnLinux) {
  std::string exe = windowsBuildDir() + "/linkjob.exe";
  if (access(exe.c_str(), X_OK) != 0) GTEST_SKIP() << "no linkjob.exe in " << windowsBuildDir();
  std::string out;
  if (runPiped({wineRun(), "--check"}, "", ".", &out) != 0)
    GTEST_SKIP() << "wine cannot run here: " << out;
  // linkcsv's lines of the sample job, one point again and a line that is
  // no point; the fixed-record file made from it on Linux.
  std::string csv =
      "1,5000.1234,3000.5000,101.250,IRON PIN\r\n"
      "2,5012.7700,3004.1250,101.480,\"PIN, NE\"\r\n"
      "5,5030.2500,3041.3300,-999999,FENCE CORNER\r\n"
      "2,5012.7700,3004.1250,101.480,AGAIN\r\n"
      "TOTAL\r\n";
  const std::vector<std::string> conversions[] = {
      {"convert", "JOB.CSV", "OUT.CRD"},
      {"convert", "--width", "12", "JOB.CSV", "OUT.CRD"},
      {"convert", "--layout", "PENZD", "--tab", "--header", "JOB.CSV", "OUT.TXT"},
      {"convert", "JOB.CSV", "OUT.DXF"},
      {"convert", "--units", "foot", "JOB.CSV", "OUT.XML"},
      {"plot", "--labels", "both", "JOB.CSV", "OUT.SVG"},
      {"info", "JOB.CSV"},
  };
  for (const auto& args : conversions) {
    std::string results[2], files[2];
    int status[2];
    for (int wine = 0; wine < 2; ++wine) {
      ScratchDir scratch;
      writeFile(scratch.path() + "/JOB.CSV", csv);
      std::vector<std::string> argv = {buildDir() + "/linkjob"};
      if (wine) argv = {wineRun(), "--prefix", windowsBuildDir() + "/wine-prefix", exe};
      argv.insert(argv.end(), args.begin(), args.end());
      status[wine] = runPiped(argv, "", scratch.path(), &results[wine], 60);
      files[wine] =
          args.size() > 2 ? withoutDate(readFile(scratch.path() + "/" + args.back())) : "";
    }
    std::string line = args[0] + " " + args[args.size() - 1];
    // A conversion tells the second 2 and the last line.
    EXPECT_EQ(args[0] == "convert" ? 1 : 0, status[0]) << line;
    EXPECT_EQ(status[0], status[1]) << line;
    // Standard output and error share the pipe; wine may order them
    // otherwise, each stream's lines in their order.
    EXPECT_EQ(sortedLines(results[0]), sortedLines(results[1])) << line;
    EXPECT_EQ(files[0], files[1]) << line;
  }
}

}  // namespace
