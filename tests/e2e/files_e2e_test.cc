// The built programs in a pseudo-terminal against zebsim, receiving points
// into their PC files through what a surveyor's day can bring: the operator
// ending a transfer half way, a killed program, a full disk, a stream cut
// short, texts that hold commas and quotes, and files made by other programs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/file_size_limit.h"
#include "testing/fixed_file_text.h"
#include "testing/program_under_test.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

// zebsim's reply lines before a point stream: the four of the connect and
// the two range requests. Every point is five lines after them.
const int kLinesBeforeStream = 6;

/// The reply line count after which zebsim has sent `points` whole points.
std::string afterPoints(int points) { return std::to_string(kLinesBeforeStream + 5 * points); }

/// The north and east texts of point n as the HP-71 file holds them.
std::string northOf(int n) { return std::to_string(5000 + n) + ".2500"; }
std::string eastOf(int n) { return std::to_string(3000 + n) + ".7500"; }

/// A description of point n of the HP-71 file; point 3's holds a comma and
/// quotes.
std::string descriptionOf(int n) {
  return n == 3 ? "PIN, NE \"OLD\"" : "POINT " + std::to_string(n);
}

/// The linkcsv line of point n as received.
std::string csvLineOf(int n, const std::string& description) {
  return std::to_string(n) + "," + northOf(n) + "," + eastOf(n) + ",101.5," + description + "\r\n";
}

/// The linkfix file of width 16: header, then the records of points 1..n.
std::string fixedRecordOf(int n) {
  std::string description = descriptionOf(n);
  description.resize(16, ' ');
  return fixedRecord(northOf(n) + "0000", eastOf(n) + "0000", "101.50000", description);
}

/// The linkcsv lines of points 1..n as received.
std::string csvLines(int n) {
  std::string lines;
  for (int i = 1; i <= n; ++i)
    lines += csvLineOf(i, i == 3 ? "\"PIN, NE \"\"OLD\"\"\"" : descriptionOf(i));
  return lines;
}

/// The linkfix file of points 1..n, its header naming them.
std::string fixedFile(int n) {
  std::string records;
  for (int i = 1; i <= n; ++i) records += fixedRecordOf(i);
  std::string last = std::to_string(n);
  return fixedHeader(16, std::string(6 - last.size(), ' ') + last, "    1") + records + " ";
}

/// One program against zebsim serving the HP-71 file BIG (12 points unless
/// told, description width 16), in a new folder removed at the end.
class FileJob {
  // Declared first, so removed last: after the program and zebsim have ended.
  ScratchDir scratch_;

 public:
  explicit FileJob(const ProgramUnderTest& program, int points = 12)
      : program_(program), points_(points) {
    dir = scratch_.path();
    std::string store = "# Description width 16.\n16\n";
    for (int n = 1; n <= points; ++n)
      store += std::to_string(n) + "," + northOf(n) + "," + eastOf(n) + ",101.5," +
               descriptionOf(n) + "\n";
    scratch_.makeDir("store");
    scratch_.write("store/BIG.coord", store);
    scratch_.write("store/status", "coord BIG\ntext NOTES\n");
  }
  ~FileJob() { sim_.stop(); }

  /// Starts zebsim with `simOptions`, then the program; `fileLimit` > 0
  /// lets the program's files grow to that many bytes only, as a full disk.
  /// Returns "" once the menu is shown, else what went wrong.
  std::string start(const std::vector<std::string>& simOptions, rlim_t fileLimit = 0,
                    const std::string& cwd = "",
                    const std::vector<std::string>& programOptions = {}) {
    std::vector<std::string> argv = {buildDir() + "/zebsim", "--store", dir + "/store",
                                     "--read-only"};
    argv.insert(argv.end(), simOptions.begin(), simOptions.end());
    argv.insert(argv.end(), {"--link", dir + "/com1", "--log", dir + "/wire.log"});
    sim_.start(argv, dir + "/zebsim.out");
    if (!waitForPath(dir + "/com1")) return "zebsim: " + readFile(dir + "/zebsim.out");
    {
      // Only the program inherits the limit; it ends with this scope here.
      std::unique_ptr<FileSizeLimit> limit;
      if (fileLimit > 0) limit = std::make_unique<FileSizeLimit>(fileLimit);
      std::vector<std::string> argv = {buildDir() + "/" + program_.name, "--com1", dir + "/com1",
                                       "--printer", dir + "/printed.txt"};
      argv.insert(argv.end(), programOptions.begin(), programOptions.end());
      pty.start(argv, cwd.empty() ? dir : cwd);
    }
    return signOn(pty);
  }

  /// Menu "2" into the new PC file `name`, the whole of BIG: returns ""
  /// once the last range answer is typed and the stream begins.
  std::string beginReceive(const std::string& name) {
    pty.send("2");
    if (!pty.expect("Enter HP-71 source coordinate file (default = BIG) > ")) return pty.output();
    pty.send("\r");
    if (!pty.expect(program_.destinationPrompt)) return pty.output();
    pty.send(name + "\r");
    if (!pty.expect("Do you wish to print a listing of the transferred points? (Y/N)"))
      return pty.output();
    pty.send("n");
    if (!pty.expect("Enter first point to transfer (default = 1) > ")) return pty.output();
    pty.send("\r");
    if (!pty.expect("Enter last point to transfer (default = " + std::to_string(points_) + ") > "))
      return pty.output();
    pty.send("\r");
    return "";
  }

  /// Menu "1" from the PC file `name` up to its name answer.
  std::string beginSend(const std::string& name) {
    pty.send("1");
    if (!pty.expect("Enter HP-71 destination coordinate file (default = BIG) > "))
      return pty.output();
    pty.send("\r");
    if (!pty.expect(program_.sourcePrompt)) return pty.output();
    pty.send(name + "\r");
    return "";
  }

  /// The range prompts of a pass, answered with their defaults, and the
  /// pass, up to the menu again.
  std::string sendRange(const std::string& last) {
    if (!pty.expect("Enter first point to transfer (default = 1) > ")) return pty.output();
    pty.send("\r");
    if (!pty.expect("Enter last point to transfer (default = " + last + ") > "))
      return pty.output();
    pty.send("\r");
    if (!pty.expect("Do you wish to transfer more? (Y/N)")) return pty.output();
    pty.send("n");
    if (!pty.expect("<ESC> = EXIT")) return pty.output();
    return "";
  }

  /// Ends zebsim: the far end of the line is gone.
  void stopSim() { sim_.stop(); }

  /// What zebsim logged, once the end command "7" has reached it.
  std::string wire() const { return readFileOnceItHolds(dir + "/wire.log", "7\r\n"); }

  std::string dir;
  PtySession pty;

 private:
  const ProgramUnderTest& program_;
  int points_;
  BackgroundProcess sim_;
};

TEST(FilesE2eTest, EveryWayOutOfAReceiveLeavesAHeaderThatNamesThePointsOnDisk) {
  struct Case {
    const char* name;
    void (*end)(PtySession&);
    int status;
    bool seen = true;  ///< the terminal is there to show standard error
  } cases[] = {
      {"ESC", [](PtySession& p) { p.send("\x1b"); }, 0},
      {"SIGTERM", [](PtySession& p) { p.kill(SIGTERM); }, 128 + SIGTERM},
      {"closed terminal", [](PtySession& p) { p.hangUp(); }, 128 + SIGHUP, false},
      // The second signal lets the abort sequence finish: it is not hung.
      // (Signals that wait together come in the order of their numbers.)
      {"SIGINT and SIGTERM together",
       [](PtySession& p) {
         p.kill(SIGINT);
         p.kill(SIGTERM);
       },
       128 + SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileJob job(kLinkfix);
    // The HP-71 falls silent after point 7 of 12.
    ASSERT_EQ("", job.start({"--silent-after", afterPoints(7)}));
    ASSERT_EQ("", job.beginReceive("cut.dat"));
    ASSERT_TRUE(job.pty.expect(descriptionOf(7))) << job.pty.output();
    c.end(job.pty);
    EXPECT_EQ(c.status, job.pty.wait());
    EXPECT_EQ(fixedFile(7), readFile(job.dir + "/CUT.DAT"));
    // Below the cleared screen, the operator is told where the points are.
    const std::string& output = job.pty.output();
    if (c.seen) {
      EXPECT_EQ("linkfix: CUT.DAT holds what was received until then.\r\n",
                output.substr(output.rfind("\x1b[H\x1b[2J") + 7));
    }
  }
}

TEST(FilesE2eTest, ASendOffersOnlyThePointsTheFileHolds) {
  std::string records;
  for (int n = 1; n <= 7; ++n) records += fixedRecordOf(n);
  struct Case {
    const char* name;
    std::string file;
    const char* told;
    const char* last;  ///< the last point offered, nullptr for none
  } cases[] = {
      // A header whose range runs past the records: told, and sent up to the last record.
      {"range past the records", fixedHeader(16, "    12", "    1") + records + " ",
       "OLD.DAT holds points up to 7 only.", "7"},
      // A header without a first point places no record: nothing goes out as point 0.
      {"blank header", fixedHeader(16, "      ", "     ") + records + " ", "OLD.DAT is empty.",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileJob job(kLinkfix);
    writeFile(job.dir + "/OLD.DAT", c.file);
    ASSERT_EQ("", job.start({}));
    ASSERT_EQ("", job.beginSend("old.dat"));
    ASSERT_TRUE(job.pty.expect(c.told)) << job.pty.output();
    job.pty.send(" ");
    if (c.last)
      ASSERT_EQ("", job.sendRange(c.last));
    else
      ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
    job.pty.send("\x1b");
    EXPECT_EQ(0, job.pty.wait());
    std::string wire = job.wire();
    EXPECT_EQ(std::string::npos, wire.find("\r\n0\r\n")) << wire;
    if (c.last) {
      EXPECT_NE(std::string::npos, wire.find("\r\n7\r\n" + northOf(7) + "0000\r\n")) << wire;
      EXPECT_EQ(std::string::npos, wire.find("\r\n8\r\n")) << wire;
    }
  }
}

struct FilesBothE2eTest : testing::TestWithParam<ProgramUnderTest> {};

TEST_P(FilesBothE2eTest, ReceivedPointsReachTheFileWhileTheHp71WaitsAndSurviveAKill) {
  FileJob job(GetParam());
  ASSERT_EQ("", job.start({"--silent-after", afterPoints(7)}));
  ASSERT_EQ("", job.beginReceive("kill.dat"));
  ASSERT_TRUE(job.pty.expect(descriptionOf(7))) << job.pty.output();
  // The program waits for the HP-71 with the seven points in the file.
  std::string expected = GetParam().fixed ? fixedFile(7) : csvLines(7);
  EXPECT_EQ(expected, readFileOnceItIs(job.dir + "/KILL.DAT", expected));
  job.pty.kill(SIGKILL);
  EXPECT_EQ(128 + SIGKILL, job.pty.wait());
  EXPECT_EQ(expected, readFile(job.dir + "/KILL.DAT"));
}

TEST_P(FilesBothE2eTest, AKillAt2400BitsASecondLosesNoPointThatHasArrived) {
  // The screen shows a point once the program waits for the next one, and
  // by then the point is on disk, traced or not.
  for (bool traced : {false, true}) {
    for (int at : {3, 9}) {
      SCOPED_TRACE(std::string(traced ? "with" : "without") + " the trace, kill after point " +
                   std::to_string(at));
      FileJob job(GetParam());
      std::vector<std::string> options;
      if (traced) options = {"--trace", job.dir + "/trace.log"};
      ASSERT_EQ("", job.start({"--baud", "2400"}, 0, "", options));
      ASSERT_EQ("", job.beginReceive("kill.dat"));
      ASSERT_TRUE(job.pty.expect(descriptionOf(at) + "\r\n")) << job.pty.output();
      job.pty.kill(SIGKILL);
      EXPECT_EQ(128 + SIGKILL, job.pty.wait());
      std::string file = readFile(job.dir + "/KILL.DAT");
      if (GetParam().fixed) {
        int last = std::stoi(file.substr(5, 6));
        EXPECT_GE(last, at);
        EXPECT_EQ(fixedFile(last), file);
      } else {
        int lines = static_cast<int>(std::count(file.begin(), file.end(), '\n'));
        EXPECT_GE(lines, at);
        EXPECT_EQ(csvLines(lines), file);
      }
    }
  }
}

TEST_P(FilesBothE2eTest, AFullDiskLeavesOnlyWholePointsNamedInTheFile) {
  FileJob job(GetParam());
  // Room for the header and five whole points, and part of the sixth.
  size_t five = GetParam().fixed ? 132 + 5 * 66 : csvLines(5).size();
  ASSERT_EQ("", job.start({}, five + 30));
  ASSERT_EQ("", job.beginReceive("full.dat"));
  // The size limit ends the program through the abort sequence; a full disk
  // would leave it running. Either way the file must be consistent.
  EXPECT_NE(-1, job.pty.wait(60)) << job.pty.output();
  std::string file = readFile(job.dir + "/FULL.DAT");
  EXPECT_LE(file.size(), five + 30);
  if (GetParam().fixed) {
    ASSERT_GE(file.size(), 132u + 5 * 66);
    EXPECT_EQ(fixedHeader(16, "     5", "    1"), file.substr(0, 132));
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(fixedRecordOf(n), file.substr(132 + (n - 1) * 66, 66)) << n;
  } else {
    EXPECT_EQ(csvLines(5), file);
  }
}

/// A file system of `bytes` mounted at `path` while it lives, where this
/// process may mount one (as root).
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& path, size_t bytes) : path_(path) {
    mkdir(path.c_str(), 0755);
    std::string options = "size=" + std::to_string(bytes);
    mounted_ = geteuid() == 0 && mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST_P(FilesBothE2eTest, OnAFullFileSystemTheReceiveGoesOnAndTheFileHoldsWholePoints) {
  FileJob job(GetParam(), 300);
  SmallFileSystem disk(job.dir + "/disk", 8192);
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_EQ("", job.start({}, 0, job.dir + "/disk"));
  ASSERT_EQ("", job.beginReceive("full.dat"));
  // The disk fills up part way: the stream is taken to its end, then the
  // operator is told.
  ASSERT_TRUE(job.pty.expect(descriptionOf(300), 60)) << job.pty.output();
  ASSERT_TRUE(job.pty.expect("holds the points written before the failure.")) << job.pty.output();
  job.pty.send(" ");
  ASSERT_TRUE(job.pty.expect("FULL.DAT may not hold everything that was received."))
      << job.pty.output();
  job.pty.send(" ");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  std::string file = readFile(job.dir + "/disk/FULL.DAT");
  ASSERT_LE(file.size(), 8192u);
  if (GetParam().fixed) {
    int last = std::stoi(file.substr(5, 6));
    EXPECT_GT(last, 10);
    EXPECT_GE(file.size(), 132u + last * 66);
    EXPECT_EQ(fixedFile(last).substr(0, 132 + last * 66), file.substr(0, 132 + last * 66));
  } else {
    int lines = static_cast<int>(std::count(file.begin(), file.end(), '\n'));
    EXPECT_GT(lines, 10);
    EXPECT_EQ(csvLines(lines), file);
  }
}

TEST_P(FilesBothE2eTest, AfterAFullDiskThePassIsCountedAsTheFileHoldsIt) {
  FileJob job(GetParam(), 300);
  SmallFileSystem disk(job.dir + "/disk", 8192);
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_EQ("", job.start({}, 0, job.dir + "/disk", {"--trace", job.dir + "/t.log"}));
  ASSERT_EQ("", job.beginReceive("full.dat"));
  ASSERT_TRUE(job.pty.expect("holds the points written before the failure.", 60))
      << job.pty.output();
  job.pty.send(" ");
  ASSERT_TRUE(job.pty.expect("FULL.DAT may not hold everything that was received."));
  job.pty.send(" ");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  // Points 1 to N, whole, and nothing after them.
  std::string file = readFile(job.dir + "/disk/FULL.DAT");
  int held = GetParam().fixed ? std::stoi(file.substr(5, 6))
                              : static_cast<int>(std::count(file.begin(), file.end(), '\n'));
  ASSERT_GT(held, 10);
  ASSERT_LT(held, 300);
  std::string trace = readFile(job.dir + "/t.log");
  EXPECT_NE(std::string::npos,
            trace.find(" note  pass cut short: " + std::to_string(held) + " points, 1 to " +
                       std::to_string(held) + ", stored in FULL.DAT.\n"))
      << trace.substr(trace.find("pass cut short"), 100);
}

/// The file type of `path` without following a link: 'd', 'p', 's', 'c',
/// 'l' or 'f'; 0 when there is nothing.
char typeOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode)    ? 'd'
         : S_ISFIFO(st.st_mode) ? 'p'
         : S_ISSOCK(st.st_mode) ? 's'
         : S_ISCHR(st.st_mode)  ? 'c'
         : S_ISLNK(st.st_mode)  ? 'l'
                                : 'f';
}

TEST_P(FilesBothE2eTest, ADestinationThatIsNoFileIsToldAndLeftAsItIs) {
  FileJob job(GetParam());
  const std::string dest = job.dir + "/DEST";
  struct Case {
    const char* what;
    char type;
    std::function<bool()> make;
  } cases[] = {
      {"directory", 'd', [&] { return mkdir(dest.c_str(), 0755) == 0; }},
      {"named pipe", 'p', [&] { return mkfifo(dest.c_str(), 0600) == 0; }},
      {"socket", 's',
       [&] {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address = {};
         address.sun_family = AF_UNIX;
         if (dest.size() >= sizeof address.sun_path) return false;
         memcpy(address.sun_path, dest.c_str(), dest.size() + 1);
         bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound;
       }},
      // A second null device, as root; elsewhere the case is passed over.
      {"device", 'c', [&] { return mknod(dest.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
  };
  ASSERT_EQ("", job.start({}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.make()) continue;
    // A text receive and a coordinate receive, each given the name, then none.
    const std::string told =
        std::string("DEST is a ") + c.what + ", not a file. Type another name.";
    struct Step {
      const char* key;
      const char* hp71Prompt;
      const char* pcPrompt;
    } steps[] = {
        {"4", "Enter HP-71 text file (default = NOTES) > ", "Enter destination file name > "},
        {"2", "Enter HP-71 source coordinate file (default = BIG) > ",
         GetParam().destinationPrompt},
    };
    for (const Step& step : steps) {
      job.pty.send(step.key);
      ASSERT_TRUE(job.pty.expect(step.hp71Prompt)) << job.pty.output();
      job.pty.send("\r");
      ASSERT_TRUE(job.pty.expect(step.pcPrompt)) << job.pty.output();
      job.pty.send("dest\r");
      ASSERT_TRUE(job.pty.expect(told + "\r\n\r\n")) << job.pty.output();
      ASSERT_TRUE(job.pty.expect(step.pcPrompt)) << job.pty.output();
      job.pty.send("\r");
      ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
    }
    EXPECT_EQ(c.type, typeOf(dest)) << "the destination was replaced";
    std::filesystem::remove(dest);
  }
  // A symbolic link is replaced after the question; its target stays.
  writeFile(job.dir + "/target.txt", "keep");
  ASSERT_EQ(0, symlink("target.txt", dest.c_str()));
  job.pty.send("4");
  ASSERT_TRUE(job.pty.expect("Enter HP-71 text file (default = NOTES) > ")) << job.pty.output();
  job.pty.send("\r");
  ASSERT_TRUE(job.pty.expect("Enter destination file name > ")) << job.pty.output();
  job.pty.send("dest\r");
  ASSERT_TRUE(job.pty.expect("DEST already exists.\r\n\r\nDo you wish to overwrite it?"))
      << job.pty.output();
  job.pty.send("y");
  ASSERT_TRUE(job.pty.expect("Do you wish to print this file? (Y/N)")) << job.pty.output();
  job.pty.send("n");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  EXPECT_EQ('f', typeOf(dest));
  EXPECT_EQ("keep", readFile(job.dir + "/target.txt"));
  EXPECT_EQ(std::string::npos,
            job.pty.output().find("already exists.\r\n\r\nDo you wish to delete"))
      << job.pty.output();
}

TEST_P(FilesBothE2eTest, AReceiveCutBeforeItsFirstPassLeavesNoFileAndSaysSo) {
  struct Case {
    const char* where;
    const char* shown;  ///< the prompt the job is cut at, when not yet awaited
    const char* typed;  ///< answers after the listing question
    bool vanish;        ///< the port vanishes; else SIGTERM
  } cases[] = {
      {"the listing question", nullptr, "", false},
      {"the first point", nullptr, "n", true},
      // linkfix has written the header by now.
      {"the last point", "Enter last point to transfer (default = 12) > ", "n\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    FileJob job(GetParam());
    writeFile(job.dir + "/OLD.DAT", "the file the operator agrees to delete");
    ASSERT_EQ("", job.start({}));
    job.pty.send("2");
    ASSERT_TRUE(job.pty.expect("Enter HP-71 source coordinate file (default = BIG) > "));
    job.pty.send("\r");
    ASSERT_TRUE(job.pty.expect(GetParam().destinationPrompt)) << job.pty.output();
    job.pty.send("old.dat\r");
    ASSERT_TRUE(job.pty.expect("Do you wish to delete it? (Y/N)")) << job.pty.output();
    job.pty.send("y");
    ASSERT_TRUE(job.pty.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
    for (const char* key = c.typed; *key != 0; ++key) {
      job.pty.send(std::string(1, *key));
      if (*key == 'n') {
        ASSERT_TRUE(job.pty.expect("Enter first point to transfer (default = 1) > "));
      }
    }
    if (c.shown != nullptr) {
      ASSERT_TRUE(job.pty.expect(c.shown)) << job.pty.output();
    }
    if (c.vanish) {
      job.stopSim();
    } else {
      job.pty.kill(SIGTERM);
    }
    EXPECT_EQ(c.vanish ? 1 : 128 + SIGTERM, job.pty.wait());
    EXPECT_EQ(0, typeOf(job.dir + "/OLD.DAT")) << "a file without points is left";
    const std::string& output = job.pty.output();
    std::string told = output.substr(output.rfind("\x1b[H\x1b[2J") + 7);
    EXPECT_NE(std::string::npos,
              told.find(std::string(GetParam().name) +
                        ": OLD.DAT is not kept: the transfer ended before its first point.\r\n"))
        << told;
    EXPECT_EQ(std::string::npos, told.find("holds")) << told;
  }
}

/// At the PC file prompt of menu `key` (after the HP-71 prompt, if any),
/// each name is refused with its message; then no name ends the transfer.
void expectRefused(PtySession& pty, const std::string& key, const std::string& hp71Prompt,
                   const std::string& pcPrompt,
                   const std::vector<std::pair<std::string, std::string>>& refusals) {
  pty.send(key);
  if (!hp71Prompt.empty()) {
    ASSERT_TRUE(pty.expect(hp71Prompt)) << pty.output();
    pty.send("\r");
  }
  ASSERT_TRUE(pty.expect(pcPrompt)) << pty.output();
  for (const auto& [typed, told] : refusals) {
    SCOPED_TRACE(typed);
    pty.send(typed + "\r");
    ASSERT_TRUE(pty.expect(told + "\r\n\r\n")) << pty.output();
    ASSERT_TRUE(pty.expect(pcPrompt)) << pty.output();
  }
  pty.send("\r");
  ASSERT_TRUE(pty.expect("<ESC> = EXIT")) << pty.output();
}

TEST_P(FilesBothE2eTest, NoFileThisRunWritesIsTakenForAnotherRole) {
  FileJob job(GetParam());
  const std::string& dir = job.dir;
  // The printer's file does not exist yet, and is named in lower case.
  ASSERT_EQ("", job.start({}, 0, "", {"--printer", dir + "/job12.csv", "--trace", dir + "/t.log"}));
  const std::string printerFile =
      " is the printer's file of this run (--printer). Type another name.";
  const std::string traceFile = " is the trace file of this run (--trace). Type another name.";
  ASSERT_NO_FATAL_FAILURE(
      expectRefused(job.pty, "2", "Enter HP-71 source coordinate file (default = BIG) > ",
                    GetParam().destinationPrompt, {{"JOB12.CSV", "JOB12.CSV" + printerFile}}));
  EXPECT_EQ(0, typeOf(dir + "/JOB12.CSV"));
  writeFile(dir + "/job12.csv", "");  // as if a document had gone there
  ASSERT_EQ(0, link((dir + "/job12.csv").c_str(), (dir + "/prhard.txt").c_str()));
  ASSERT_EQ(0, symlink("job12.csv", (dir + "/prsoft.txt").c_str()));
  ASSERT_EQ(0, link((dir + "/t.log").c_str(), (dir + "/trhard.txt").c_str()));
  ASSERT_EQ(0, symlink("t.log", (dir + "/trsoft.txt").c_str()));
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"JOB12.CSV", "JOB12.CSV" + printerFile},
      {"prhard.txt", "PRHARD.TXT" + printerFile},
      {"prsoft.txt", "PRSOFT.TXT" + printerFile},
      {"trhard.txt", "TRHARD.TXT" + traceFile},
      {"trsoft.txt", "TRSOFT.TXT" + traceFile}};
  // As the destination of a text and of a coordinate receive, and as the
  // file a send reads.
  ASSERT_NO_FATAL_FAILURE(expectRefused(job.pty, "4", "Enter HP-71 text file (default = NOTES) > ",
                                        "Enter destination file name > ", refusals));
  ASSERT_NO_FATAL_FAILURE(expectRefused(job.pty, "2",
                                        "Enter HP-71 source coordinate file (default = BIG) > ",
                                        GetParam().destinationPrompt, refusals));
  ASSERT_NO_FATAL_FAILURE(expectRefused(job.pty, "3", "", "Enter PC text file name > ", refusals));
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  EXPECT_EQ("", readFile(dir + "/job12.csv"));
  EXPECT_EQ('l', typeOf(dir + "/prsoft.txt"));
  EXPECT_EQ('l', typeOf(dir + "/trsoft.txt"));

  // The printer's file and the trace are one file: refused at the start.
  std::string output;
  EXPECT_EQ(2, runPiped({buildDir() + "/" + GetParam().name, "--trace", dir + "/t.log", "--printer",
                         dir + "/trsoft.txt", dir + "/com1"},
                        "", dir, &output));
  EXPECT_EQ(std::string(GetParam().name) + ": --printer " + dir +
                "/trsoft.txt is the trace file (--trace " + dir +
                "/t.log). Give each a file of its own.\n",
            output);
}

TEST_P(FilesBothE2eTest, APrintedDocumentKeptThisRunIsNeverReplaced) {
  FileJob job(GetParam(), 3);
  ASSERT_EQ("", job.start({}, 0, "", {"--printer", "|false"}));
  job.pty.send("2");
  ASSERT_TRUE(job.pty.expect("Enter HP-71 source coordinate file (default = BIG) > "));
  job.pty.send("\r");
  ASSERT_TRUE(job.pty.expect(GetParam().destinationPrompt)) << job.pty.output();
  job.pty.send("listed.dat\r");
  ASSERT_TRUE(job.pty.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  job.pty.send("y");
  ASSERT_TRUE(job.pty.expect("Enter first point to transfer (default = 1) > "));
  job.pty.send("\r");
  ASSERT_TRUE(job.pty.expect("Enter last point to transfer (default = 3) > "));
  job.pty.send("\r");
  ASSERT_TRUE(job.pty.expect("Do you wish to transfer more? (Y/N)")) << job.pty.output();
  job.pty.send("n");
  ASSERT_TRUE(job.pty.expect("The document is kept in PRINT001.TXT.")) << job.pty.output();
  job.pty.send(" ");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  const std::string kept = readFile(job.dir + "/PRINT001.TXT");
  ASSERT_NE(std::string::npos, kept.find(descriptionOf(3))) << kept;
  ASSERT_NO_FATAL_FAILURE(expectRefused(
      job.pty, "4", "Enter HP-71 text file (default = NOTES) > ", "Enter destination file name > ",
      {{"print001.txt",
        "PRINT001.TXT holds a document this run could not print. Type another name."}}));
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  EXPECT_EQ(kept, readFile(job.dir + "/PRINT001.TXT"));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, FilesBothE2eTest, testing::ValuesIn(kBothPrograms),
                         programName);

TEST(FilesE2eTest, ACsvPointCutShortIsNotKept) {
  FileJob job(kLinkcsv);
  // Point 4 stops half way through its east line, and the HP-71 falls silent.
  ASSERT_EQ("", job.start({"--cut-line", std::to_string(kLinesBeforeStream + 5 * 3 + 3)}));
  ASSERT_EQ("", job.beginReceive("cut.csv"));
  ASSERT_TRUE(job.pty.expect(northOf(4))) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  EXPECT_EQ(csvLines(3), readFile(job.dir + "/CUT.CSV"));
}

TEST(FilesE2eTest, CsvTextsWithCommasAndQuotesGoBackAndComeAgainUnchanged) {
  FileJob job(kLinkcsv);
  ASSERT_EQ("", job.start({}));
  ASSERT_EQ("", job.beginReceive("first.csv"));
  ASSERT_TRUE(job.pty.expect("Do you wish to transfer more? (Y/N)")) << job.pty.output();
  job.pty.send("n");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  std::string first = readFile(job.dir + "/FIRST.CSV");
  // Quoted, so that an office program sees five fields.
  EXPECT_EQ(0u, first.find(csvLines(3))) << first;

  ASSERT_EQ("", job.beginSend("first.csv"));
  ASSERT_EQ("", job.sendRange("12"));
  ASSERT_EQ("", job.beginReceive("second.csv"));
  ASSERT_TRUE(job.pty.expect("Do you wish to transfer more? (Y/N)")) << job.pty.output();
  job.pty.send("n");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  EXPECT_EQ(first, readFile(job.dir + "/SECOND.CSV"));
  // The HP-71 got the description back as it had it.
  EXPECT_NE(std::string::npos, job.wire().find("\r\n" + descriptionOf(3) + "\r\n"));
}

TEST(FilesE2eTest, ACsvFileFromAnOfficeProgramIsSentWithWhatCannotBeSentTold) {
  FileJob job(kLinkcsv);
  writeFile(job.dir + "/OFFICE.CSV",
            "\xEF\xBB\xBFPoint,North,East,Elevation,Description\r\n"
            "1,10.5,20.5,30.5,A\r\n"
            "2,11.5,21.5\r\n"
            "3,12.5,22.5,32.5,C\r\n");
  ASSERT_EQ("", job.start({}));
  ASSERT_EQ("", job.beginSend("office.csv"));
  ASSERT_TRUE(job.pty.expect("The first line of OFFICE.CSV is not a point and is not sent."))
      << job.pty.output();
  job.pty.send(" ");
  ASSERT_TRUE(job.pty.expect("Enter first point to transfer (default = 1) > ")) << job.pty.output();
  job.pty.send("\r");
  ASSERT_TRUE(job.pty.expect("Enter last point to transfer (default = 3) > ")) << job.pty.output();
  job.pty.send("\r");
  ASSERT_TRUE(job.pty.expect("Line 3 of OFFICE.CSV has fewer than five fields and is not sent."))
      << job.pty.output();
  ASSERT_TRUE(job.pty.expect("Do you wish to transfer more? (Y/N)")) << job.pty.output();
  job.pty.send("n");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  std::string wire = job.wire();
  EXPECT_NE(std::string::npos, wire.find("\r\n1\r\n10.5\r\n")) << wire;
  EXPECT_NE(std::string::npos, wire.find("\r\n3\r\n12.5\r\n")) << wire;
  EXPECT_EQ(std::string::npos, wire.find("\r\n2\r\n")) << wire;
}

TEST(FilesE2eTest, OverlappingCsvPassesTellWhichPointsTheFileNowHoldsTwice) {
  FileJob job(kLinkcsv);
  ASSERT_EQ("", job.start({}));
  PtySession& pty = job.pty;
  pty.send("2");
  ASSERT_TRUE(pty.expect("Enter HP-71 source coordinate file (default = BIG) > ")) << pty.output();
  pty.send("\r");
  ASSERT_TRUE(pty.expect(kLinkcsv.destinationPrompt)) << pty.output();
  pty.send("over.csv\r");
  ASSERT_TRUE(pty.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  pty.send("n");
  const struct {
    const char* first;
    const char* last;
    const char* told;  ///< the pass's summary and what stands below it
  } passes[] = {
      {"3", "9", "7 points, 3 to 9, stored in OVER.CSV.\r\n\r\n"},
      {"5", "12",
       "8 points, 5 to 12, stored in OVER.CSV.\r\n"
       "OVER.CSV now holds points 5 to 9 more than once.\r\n\r\n"},
      {"12", "12",
       "1 point, 12, stored in OVER.CSV.\r\nOVER.CSV now holds point 12 more than once.\r\n\r\n"},
  };
  for (const auto& p : passes) {
    ASSERT_TRUE(pty.expect("Enter first point to transfer")) << pty.output();
    pty.send(std::string(p.first) + "\r");
    ASSERT_TRUE(pty.expect("Enter last point to transfer")) << pty.output();
    pty.send(std::string(p.last) + "\r");
    ASSERT_TRUE(pty.expect(std::string(p.told) + "Do you wish to transfer more? (Y/N)", 60))
        << pty.output();
    pty.send(&p == &passes[std::size(passes) - 1] ? "n" : "y");
  }
  ASSERT_TRUE(pty.expect("<ESC> = EXIT")) << pty.output();
  pty.send("\x1b");
  EXPECT_EQ(0, pty.wait());
  // Each pass is appended as it came.
  std::string expected;
  for (auto [first, last] : {std::pair{3, 9}, std::pair{5, 12}, std::pair{12, 12}})
    for (int n = first; n <= last; ++n)
      expected += csvLineOf(n, n == 3 ? "\"PIN, NE \"\"OLD\"\"\"" : descriptionOf(n));
  EXPECT_EQ(expected, readFile(job.dir + "/OVER.CSV"));
}

struct ListingE2eTest : testing::TestWithParam<ProgramUnderTest> {};

TEST_P(ListingE2eTest, TheListingRoundsEachValueAsItIsWrittenHalvesAwayFromZero) {
  FileJob job(GetParam(), 3);
  // Halves whose binary value lies below the half (101.205, 5000.00005) and
  // above it (102.305, 100.555): all round up alike.
  writeFile(job.dir + "/store/BIG.coord",
            "# Description width 16.\n16\n"
            "1,5000.00005,3000.5,101.205,A\n"
            "2,5000.1,3000.2,102.305,B\n"
            "3,-5000.00005,3000.3,100.555,C\n");
  ASSERT_EQ("", job.start({}));
  PtySession& pty = job.pty;
  pty.send("2");
  ASSERT_TRUE(pty.expect("Enter HP-71 source coordinate file (default = BIG) > ")) << pty.output();
  pty.send("\r");
  ASSERT_TRUE(pty.expect(GetParam().destinationPrompt)) << pty.output();
  pty.send("round.dat\r");
  ASSERT_TRUE(pty.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  pty.send("y");
  ASSERT_TRUE(pty.expect("Enter first point to transfer (default = 1) > ")) << pty.output();
  pty.send("\r");
  ASSERT_TRUE(pty.expect("Enter last point to transfer (default = 3) > ")) << pty.output();
  pty.send("\r");
  ASSERT_TRUE(pty.expect("Do you wish to transfer more? (Y/N)", 60)) << pty.output();
  pty.send("n");
  ASSERT_TRUE(pty.expect("<ESC> = EXIT")) << pty.output();
  pty.send("\x1b");
  EXPECT_EQ(0, pty.wait());
  std::string printed = readFileOnceItHolds(job.dir + "/printed.txt", "\f");
  for (const char* line : {"     1     5000.0001     3000.5000   101.21  A\r\n",
                           "     2     5000.1000     3000.2000   102.31  B\r\n",
                           "     3    -5000.0001     3000.3000   100.56  C\r\n"})
    EXPECT_NE(std::string::npos, printed.find(line)) << line << "\n" << printed;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ListingE2eTest, testing::ValuesIn(kBothPrograms),
                         programName);

/// The lines, each followed by CR LF.
std::string crlfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

/// A PC file sent whole to the HP-71: what the screen tells during the pass
/// and the lines the HP-71 gets.
struct SendCase {
  const char* name;
  const ProgramUnderTest* program;
  std::string file;
  const char* last;                 ///< the last point offered
  std::vector<std::string> told;    ///< screen lines of the pass, in order
  std::vector<std::string> values;  ///< the lines after "5", up to "?"
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

using namespace std::string_literals;

const SendCase kSendCases[] = {
    // A ditto mark ('"' alone) opens no quote that runs into the next lines.
    {"ditto mark",
     &kLinkcsv,
     "1,5001.1,3001.1,101.1,IRON PIN\r\n"
     "2,5002.2,3002.2,102.2,\"\r\n"
     "3,5003.3,3003.3,103.3,\"\r\n"
     "4,5004.4,3004.4,104.4,NAIL\r\n",
     "4",
     {},
     {"1", "5001.1", "3001.1", "101.1", "IRON PIN", "2", "5002.2", "3002.2", "102.2", "\"",
      "3", "5003.3", "3003.3", "103.3", "\"",       "4", "5004.4", "3004.4", "104.4", "NAIL"}},
    // A cell of two lines as a spreadsheet writes it: LF inside, CR LF after the row.
    {"multi-line cell",
     &kLinkcsv,
     "1,5001.1,3001.1,101.1,IRON PIN\r\n"
     "2,5002.2,3002.2,102.2,\"NE\nCORNER\"\r\n"
     "3,5003.3,3003.3,103.3,NAIL\r\n",
     "3",
     {"Line 3 of F.DAT is not a point and is not sent."},
     {"1", "5001.1", "3001.1", "101.1", "IRON PIN", "2", "5002.2", "3002.2", "102.2", "\"NE", "3",
      "5003.3", "3003.3", "103.3", "NAIL"}},
    {"NULs in a CSV file",
     &kLinkcsv,
     "1,5001.1,30\0"s
     "01.1,101.1,IRON\0 PIN\r\n"
     "2,5002.2,3002.2,102.2,NAIL\r\n",
     "2",
     {"Point 1: NUL characters in a value are left out, in this and any later point."},
     {"1", "5001.1", "3001.1", "101.1", "IRON PIN", "2", "5002.2", "3002.2", "102.2", "NAIL"}},
    {"point number beyond 32 bits",
     &kLinkcsv,
     "1,5001.1,3001.1,101.1,IRON PIN\r\n"
     "99999999999,5009.9,3009.9,109.9,HUGE\r\n"
     "2,5002.2,3002.2,102.2,NAIL\r\n",
     "2",
     {"Line 2 of F.DAT: point 99999999999 lies beyond the 32-bit range and is not sent."},
     {"1", "5001.1", "3001.1", "101.1", "IRON PIN", "2", "5002.2", "3002.2", "102.2", "NAIL"}},
    // Numbers the HP-71 would read as others, or not at all, are told and
    // not sent; numbers as spreadsheets write them go out, the point number
    // as the whole number the range holds.
    {"numbers the HP-71 would misread",
     &kLinkcsv,
     "1,\"5000.1\"x,3001.1,101.1,A\r\n"
     "7abc,5007.7,3007.7,107.7,B\r\n"
     "2.5,5002.5,3002.5,102.5,C\r\n"
     "-3,5003.3,3003.3,103.3,D\r\n"
     " +4. , +5004.4 , 3004. ,,E\r\n"
     "5.0,5005.5,3005.5,-9999,F\r\n"
     "6,5006.6,3006.6,106.6x,G\r\n",
     "6",
     {"Line 1 of F.DAT: the north, \"5000.1x\", is not a number; the line is not sent.",
      "Line 2 of F.DAT: point 7abc is not a number and is not sent.",
      "Line 3 of F.DAT: point 2.5 is not a whole number and is not sent.",
      "Line 4 of F.DAT: point -3 lies below 1 and is not sent.",
      "Line 7 of F.DAT: the elevation, \"106.6x\", is not a number; the line is not sent."},
     {"4", "+5004.4", "3004.", "", "E", "5", "5005.5", "3005.5", "-999999", "F"}},
    // Line ends and NULs inside the records of a file of the right layout.
    {"line ends and NULs in fixed records",
     &kLinkfix,
     fixedHeader(16, "     3", "    1") +
         fixedRecord("5001.10000000", "3001.10000000", "101.10000", "IRON PIN        ") +
         fixedRecord("5002.20000000", "3002.20000000", "102.20000", "NE\nCORNER       ") +
         fixedRecord("5003.30000000", "3003.30000000", "103.30000", "NA\0IL\r\nX        "s) + " ",
     "3",
     {"Point 2: a line end in a value goes out as a blank, in this and any later point.",
      "Point 3: NUL characters in a value are left out, in this and any later point."},
     {"1", "5001.10000000", "3001.10000000", "101.10000", "IRON PIN", "2", "5002.20000000",
      "3002.20000000", "102.20000", "NE CORNER", "3", "5003.30000000", "3003.30000000", "103.30000",
      "NAIL X"}},
};

struct SendE2eTest : testing::TestWithParam<SendCase> {};

TEST_P(SendE2eTest, EveryValueReachesTheHp71AsOneLineOfItsOwnWhateverTheFileHolds) {
  const SendCase& c = GetParam();
  FileJob job(*c.program);
  writeFile(job.dir + "/F.DAT", c.file);
  ASSERT_EQ("", job.start({}));
  ASSERT_EQ("", job.beginSend("f.dat"));
  ASSERT_TRUE(job.pty.expect("Enter first point to transfer (default = 1) > ")) << job.pty.output();
  job.pty.send("\r");
  ASSERT_TRUE(
      job.pty.expect("Enter last point to transfer (default = " + std::string(c.last) + ") > "))
      << job.pty.output();
  job.pty.send("\r");
  for (const std::string& line : c.told) ASSERT_TRUE(job.pty.expect(line)) << job.pty.output();
  ASSERT_TRUE(job.pty.expect("Do you wish to transfer more? (Y/N)")) << job.pty.output();
  job.pty.send("n");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  // The HP-71 got one line per value, each answering its own question.
  std::string wire = job.wire();
  EXPECT_NE(std::string::npos, wire.find("\r\n5\r\n" + crlfLines(c.values) + "?\r\n")) << wire;
}

INSTANTIATE_TEST_SUITE_P(Files, SendE2eTest, testing::ValuesIn(kSendCases),
                         [](const testing::TestParamInfo<SendCase>& p) {
                           std::string name;
                           for (const char* c = p.param.name; *c; ++c)
                             if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

/// Sends the linkfix file `file` as F.DAT: refused at the name question with
/// `told`, and nothing sent.
void expectSendRefused(const std::string& file, const std::string& told) {
  FileJob job(kLinkfix);
  writeFile(job.dir + "/F.DAT", file);
  ASSERT_EQ("", job.start({}));
  ASSERT_EQ("", job.beginSend("f.dat"));
  // Refused at the name question, which is asked again.
  ASSERT_TRUE(job.pty.expect(told)) << job.pty.output();
  ASSERT_TRUE(job.pty.expect(kLinkfix.sourcePrompt)) << job.pty.output();
  job.pty.send("\r");
  ASSERT_TRUE(job.pty.expect("<ESC> = EXIT")) << job.pty.output();
  job.pty.send("\x1b");
  EXPECT_EQ(0, job.pty.wait());
  // Nothing was sent: no point upload was even begun.
  std::string wire = job.wire();
  EXPECT_EQ(std::string::npos, wire.find("\r\n5\r\n")) << wire;
  EXPECT_EQ(file, readFile(job.dir + "/F.DAT"));
}

TEST(FilesE2eTest, AFixedRecordFileWithConvertedLineEndsIsRefused) {
  // CR LF turned into LF by a copy or a checkout.
  std::string converted = fixedFile(3);
  for (size_t at; (at = converted.find("\r\n")) != std::string::npos;) converted.erase(at, 1);
  expectSendRefused(converted, "F.DAT cannot be sent: its lines end in LF only, not in CR LF.");
}

TEST(FilesE2eTest, AFixedRecordFileWhoseWidthDisagreesWithItsRecordsIsRefused) {
  std::string wrongWidth = fixedFile(3);
  wrongWidth.replace(116, 2, "12");
  expectSendRefused(wrongWidth,
                    "F.DAT cannot be sent: its header line ends at byte 132, not at byte 124 "
                    "where width 12 puts it.");
}

}  // namespace
