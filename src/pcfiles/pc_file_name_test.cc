/*
 * Runs the structural check, the existence probe and the prompt loop against real files in a
 * ScratchDir, with the operator's keys queued on the test console beforehand. Relative names lead
 * into that directory, so it is set up before anything is looked up. typeLine feeds a file name
 * prompt and type feeds a yes/no question, in the order the loop will ask; a run that ends in a
 * refusal needs a last empty line, or the loop would not return. Each prompt and each question
 * clears the screen first, so clears() counts both and screens()[n] is what was drawn after the
 * nth clear.
 */
#include "pcfiles/pc_file_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "base/number_text.h"
#include "testing/scratch_dir.h"
#include "testing/test_program.h"

namespace {

// The rows sit on the limits. D:REPORT.TXT passes because the drive prefix is counted like other
// characters and gives exactly 12, while one letter more gives 13. Only a backslash separates
// folders: A/B/C/D.TXT is one 11-character name with 7 before its dot, and the dots in X.ABCD do
// not count. An empty file part, as in C:\SURVEY\, passes here and is left to later steps.
TEST(PcFileNameTest, StructuralCheck) {
  // Each refusal is "Bad file name" and, on a line below it, why.
  struct Case {
    const char* name;
    const char* why;  // nullptr: the name passes
  } cases[] = {
      {"ABCDEFGH.TXT", nullptr},
      {"ABCDEFGH", nullptr},
      {"ABCDEFGHI", "ABCDEFGHI has 9 characters and no dot: 8 at most without one."},
      {"ABCDEFGHI.TX", "ABCDEFGHI.TX has 9 characters before its dot: 8 at most."},
      {"FILE.TEXT", "FILE.TEXT has 4 characters after its dot: 3 at most."},
      {"FILE.", nullptr},
      {".TXT", ".TXT starts with a dot: a name has 1 to 8 characters before it."},
      {"A.B.C", "A.B.C has a second dot: a name has one at most."},
      {"C:\\SURVEY\\JOB12.TXT", nullptr},
      {"..\\JOB12.TXT", nullptr},
      {"D:REPORT.TXT", nullptr},
      {"D:REPORTS.TXT", "D:REPORTS.TXT has 13 characters: a name has at most 8, a dot and 3 more."},
      {"C:\\SURVEY\\", nullptr},
      {"        ", nullptr},
      {"         ", "          has 9 characters and no dot: 8 at most without one."},
      {"A/B/C/D.TXT", nullptr},
      {"SURVEY.D\\A.B.C", "A.B.C has a second dot: a name has one at most."},
      {"X.ABCD\\JOB.TXT", nullptr},
      {"ABCDEFGHIJKLM.T", "ABCDEFGHIJKLM.T has 15 characters: a name has at most 8, a dot and 3 more."},
      {"AB.CD.", "AB.CD. has a second dot: a name has one at most."},
  };
  for (const Case& c : cases) {
    // A new program for each row, because a passing check leaves pendingMessage as it was and
    // would show the previous row's refusal.
    TestProgram t;
    EXPECT_EQ(c.why == nullptr, checkPcFileName(t.ctx, c.name)) << c.name;
    EXPECT_EQ(c.why ? std::string("Bad file name\n") + c.why : "", t.ctx.pendingMessage)
        << c.name;
  }
}

// The probe skips the structural check and goes straight to path resolution, so these names test
// lookup alone: case is ignored in each folder, and a folder, a link to nothing or a path leading
// through a file counts as absent.
TEST(PcFileNameTest, ProbeWantsAReadableRegularFile) {
  ScratchDir dir;
  dir.write("job12.txt", "x");
  dir.makeDir("survey");
  dir.write("survey/pts.txt", "");
  ASSERT_EQ(0, symlink("nowhere", (dir.path() + "/DANGLING").c_str()));
  // Nobody writes to this pipe, so a probe that opened it in the ordinary blocking way would hang
  // the test instead of returning false.
  ASSERT_EQ(0, mkfifo((dir.path() + "/PIPE").c_str(), 0666));
  EXPECT_TRUE(pcFileExists("JOB12.TXT"));
  EXPECT_TRUE(pcFileExists("SURVEY\\PTS.TXT"));
  // Upper-casing the whole scratch path makes the folders above the file match without regard to
  // case too, here with forward slashes.
  EXPECT_TRUE(pcFileExists(upperCase(dir.path()) + "/SURVEY/PTS.TXT"));
  EXPECT_FALSE(pcFileExists("SURVEY"));
  EXPECT_FALSE(pcFileExists("SURVEY\\"));
  EXPECT_FALSE(pcFileExists("DANGLING"));
  EXPECT_FALSE(pcFileExists("PIPE"));
  EXPECT_FALSE(pcFileExists("JOB12.TXT\\X"));
  EXPECT_FALSE(pcFileExists("NOFILE.TXT"));
  EXPECT_FALSE(pcFileExists("C:JOB12.TXT"));
}

// Each refused name sends the loop round again, so its message appears on the following screen:
// the fault of screen 1 is read on screen 2, and that of screen 2 on screen 3.
TEST(PcFileNameTest, SourcePromptRepeatsWithItsMessages) {
  ScratchDir dir;
  dir.write("Job12.txt", "x");
  TestProgram t;
  t.console.typeLine("abcdefghi");
  t.console.typeLine("missing.txt");
  t.console.typeLine("job12.txt");
  PcFileAnswer a = askPcFileName(t.ctx, "Enter PC text file name > ", PcFileRole::Source);
  EXPECT_FALSE(a.abandoned);
  EXPECT_EQ("JOB12.TXT", a.name);
  // The name is reported in upper case, but the path keeps the spelling found on disk, which a
  // case-sensitive file system needs to open it.
  EXPECT_EQ("Job12.txt", a.path);
  ASSERT_EQ(3, t.console.clears());
  EXPECT_EQ("Enter PC text file name > abcdefghi\n", t.console.screens()[1]);
  EXPECT_EQ(
      "\aBad file name\nABCDEFGHI has 9 characters and no dot: 8 at most without one.\n\n"
      "Enter PC text file name > missing.txt\n",
      t.console.screens()[2]);
  EXPECT_EQ("\aMISSING.TXT does not exist.\n\nEnter PC text file name > job12.txt\n",
            t.console.screens()[3]);
}

TEST(PcFileNameTest, EmptyAnswerAbandonsButBlanksAreAName) {
  ScratchDir dir;
  TestProgram t;
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::Source).abandoned);
  t.console.typeLine("   ");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::Source).abandoned);
  // Four blanks follow the beep: the three typed, which are the name, and the one that begins "
  // does not exist.".
  EXPECT_EQ("\a    does not exist.\n\n> \n", t.console.screen());
}

// Both names pass the structural check and fail in resolvePcPath, which writes the message itself.
// JOB12.TXT is refused even though one file has exactly that spelling, since the operator's typed
// case is lost when the answer is upper-cased.
TEST(PcFileNameTest, RefusedNamesSayWhy) {
  ScratchDir dir;
  dir.write("job12.txt", "a");
  dir.write("JOB12.TXT", "b");
  TestProgram t;
  t.console.typeLine("job12.txt");
  t.console.typeLine("d:report.txt");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::TextDestination).abandoned);
  EXPECT_EQ(
      "\aJOB12.TXT: several files match \"JOB12.TXT\", differing only in case\n\n> d:report.txt\n",
      t.console.screens()[2]);
  EXPECT_EQ("\aD:REPORT.TXT: there are no drive letters here; leave out \"D:\"\n\n> \n",
            t.console.screens()[3]);
  // The refusal comes before the overwrite question, so neither file may have been deleted.
  EXPECT_EQ("a", dir.read("job12.txt"));
  EXPECT_EQ("b", dir.read("JOB12.TXT"));
}

TEST(PcFileNameTest, OverwriteAsksAgainOnOtherKeysAndDeletesOnYes) {
  ScratchDir dir;
  dir.write("notes.txt", "old");
  TestProgram t;
  t.console.typeLine("Notes.txt");
  // The x only brings the question back; the n then returns to the prompt with no message pending,
  // as declining is not an error.
  t.console.type("xn");
  t.console.typeLine("notes.txt");
  t.console.type("y");
  PcFileAnswer a = askPcFileName(t.ctx, "> ", PcFileRole::TextDestination);
  EXPECT_EQ("notes.txt", a.path);
  // Yes deletes the old file before the prompt returns; creating the new one is left to the caller
  // or its acceptor.
  EXPECT_FALSE(dir.exists("notes.txt"));
  const std::string question = "\aNOTES.TXT already exists.\n\nDo you wish to overwrite it?\n";
  // prompt, question twice, prompt again without a message, question.
  ASSERT_EQ(5, t.console.clears());
  EXPECT_EQ(question, t.console.screens()[2]);
  EXPECT_EQ(question, t.console.screens()[3]);
  EXPECT_EQ("> notes.txt\n", t.console.screens()[4]);
  EXPECT_EQ(question, t.console.screens()[5]);
}

TEST(PcFileNameTest, DeleteQuestionIsSilent) {
  ScratchDir dir;
  dir.write("PTS.CRD", "old");
  TestProgram t;
  t.console.typeLine("pts.crd");
  // Here x and Enter are passed over without a redraw or another beep, so the question takes one
  // clear where the overwrite question took two: prompt, question, prompt, question make 4.
  t.console.type("x\rN");
  t.console.typeLine("pts.crd");
  t.console.type("Y");
  PcFileAnswer a = askPcFileName(t.ctx, "> ", PcFileRole::CoordinateDestination);
  EXPECT_EQ("PTS.CRD", a.path);
  EXPECT_FALSE(dir.exists("PTS.CRD"));
  ASSERT_EQ(4, t.console.clears());
  EXPECT_EQ("\aPTS.CRD already exists.\n\nDo you wish to delete it? (Y/N)\n",
            t.console.screens()[2]);
  EXPECT_EQ("> pts.crd\n", t.console.screens()[3]);
}

// The link's target does not exist, so pcFileExists would call it absent. The destination branch
// goes by whether the name itself is present, and so the question still comes.
TEST(PcFileNameTest, PresentButUnreadableDestinationIsNeverReplacedUnasked) {
  ScratchDir dir;
  ASSERT_EQ(0, symlink("gone.txt", (dir.path() + "/LINK.TXT").c_str()));
  TestProgram t;
  t.console.typeLine("link.txt");
  t.console.type("N");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::TextDestination).abandoned);
  EXPECT_EQ("\aLINK.TXT already exists.\n\nDo you wish to overwrite it?\n", t.console.screens()[2]);
  EXPECT_TRUE(dir.exists("LINK.TXT"));
}

/// Makes a directory refuse deletions while it lives: read-only, and for a
/// user who may delete all the same (root), immutable where the file system
/// has that.
class UndeletableDir {
 public:
  // Tests the effect with access rather than the result of chmod, since root can write in spite of
  // mode 0555. Only then is the immutable flag tried; if that fails too, reason_ stays empty and
  // the caller must skip.
  explicit UndeletableDir(const std::string& path) : path_(path) {
    chmod(path.c_str(), 0555);
    if (access(path.c_str(), W_OK) != 0) {
      reason_ = "Permission denied";
      return;
    }
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      // Added to the flags just read, so that the directory's other attributes survive the write
      // back.
      flags |= FS_IMMUTABLE_FL;
      if (ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) reason_ = "Operation not permitted";
    }
    if (fd >= 0) close(fd);
  }
  // The flag has to go first, because an immutable directory refuses the chmod as well.
  ~UndeletableDir() {
    int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) close(fd);
    chmod(path_.c_str(), 0755);
  }
  /// The system's reason for a refused deletion; "" when it cannot refuse.
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// Removing a file needs write permission on its directory, not on the file, so the directory is
// what gets locked. The guard is declared after dir and is therefore destroyed first, leaving the
// directory writable again when dir goes.
TEST(PcFileNameTest, FailedDeletionShowsTheSystemsReasonAndTouchesNothing) {
  ScratchDir dir;
  dir.makeDir("survey");
  dir.write("survey/keep.txt", "keep");
  UndeletableDir undeletable(dir.path() + "/survey");
  if (undeletable.reason().empty()) GTEST_SKIP() << "no directory here refuses a deletion";
  TestProgram t;
  t.console.typeLine("survey\\keep.txt");
  t.console.type("Y");
  t.console.typeLine("");
  EXPECT_TRUE(askPcFileName(t.ctx, "> ", PcFileRole::TextDestination).abandoned);
  EXPECT_EQ("\aSURVEY\\KEEP.TXT cannot be deleted: " + undeletable.reason() + "\n\n> \n",
            t.console.screen());
  EXPECT_EQ("keep", dir.read("survey/keep.txt"));
}

/// The file type of `path` without following a link ('d', 'p', 's', 'c',
/// 'l' or 'f'); 0 when there is nothing.
char typeOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 0;
  // 'f' is whatever remains after the other tests, so it does not by itself prove a regular file.
  return S_ISDIR(st.st_mode)    ? 'd'
         : S_ISFIFO(st.st_mode) ? 'p'
         : S_ISSOCK(st.st_mode) ? 's'
         : S_ISCHR(st.st_mode)  ? 'c'
         : S_ISLNK(st.st_mode)  ? 'l'
                                : 'f';
}

// Each kind is tried in both destination roles, because the refusal must come before the role
// picks its question. The trace row is an ordinary file that would otherwise be offered for
// replacing; only its identity stops it.
TEST(PcFileNameTest, ADestinationThatIsNoFileIsNeverOfferedForReplacing) {
  struct Case {
    const char* what;
    // Selects what is created as DEST and is also the type expected there afterwards.
    char type;
    const char* told;
  } cases[] = {
      {"directory", 'd', "DEST is a directory, not a file. Type another name."},
      {"named pipe", 'p', "DEST is a named pipe, not a file. Type another name."},
      {"socket", 's', "DEST is a socket, not a file. Type another name."},
      {"device", 'c', "DEST is a device, not a file. Type another name."},
      // A hard link to the trace is the trace under another name.
      {"trace", 'f', "DEST is the trace file of this run (--trace). Type another name."},
  };
  for (PcFileRole role : {PcFileRole::TextDestination, PcFileRole::CoordinateDestination}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ScratchDir dir;
      const std::string path = dir.path() + "/DEST";
      TestProgram t;
      switch (c.type) {
        case 'd':
          dir.makeDir("DEST");
          break;
        case 'p':
          ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
          break;
        case 's': {
          int fd = socket(AF_UNIX, SOCK_STREAM, 0);
          sockaddr_un address = {};
          address.sun_family = AF_UNIX;
          // Strictly less, so that the copy below has room for the terminating zero.
          ASSERT_LT(path.size(), sizeof address.sun_path);
          memcpy(address.sun_path, path.c_str(), path.size() + 1);
          ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
          // Closing the descriptor leaves the socket's entry in the directory, which is all the
          // test needs.
          close(fd);
          break;
        }
        case 'c':
          // A second null device; only root may make one.
          if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) continue;
          break;
        case 'f': {
          dir.write("trace.log", "       0 note  trace begins\n");
          ASSERT_EQ(0, link((dir.path() + "/trace.log").c_str(), path.c_str()));
          // The identity is read through DEST, yet it is that of trace.log, as two hard links
          // share one device and inode.
          struct stat st;
          ASSERT_EQ(0, stat(path.c_str(), &st));
          t.ctx.traceFile.device = st.st_dev;
          t.ctx.traceFile.inode = st.st_ino;
          break;
        }
      }
      t.console.typeLine("dest");
      t.console.typeLine("");
      EXPECT_TRUE(askPcFileName(t.ctx, "> ", role).abandoned);
      // One clear for the prompt that took "dest" and one for the prompt that took the empty line;
      // a question would have cleared the screen once more.
      ASSERT_EQ(2, t.console.clears()) << "a question was asked";
      EXPECT_EQ(std::string("\a") + c.told + "\n\n> \n", t.console.screen());
      EXPECT_EQ(c.type, typeOf(path)) << "the destination was touched";
      if (c.type == 'f') {
        EXPECT_EQ("       0 note  trace begins\n", dir.read("DEST"));
      }
    }
  }
}

TEST(PcFileNameTest, ASymbolicLinkIsReplacedItsTargetLeftAlone) {
  ScratchDir dir;
  dir.write("target.txt", "keep");
  ASSERT_EQ(0, symlink("target.txt", (dir.path() + "/LINK.TXT").c_str()));
  TestProgram t;
  t.console.typeLine("link.txt");
  t.console.type("Y");
  PcFileAnswer a = askPcFileName(t.ctx, "> ", PcFileRole::TextDestination);
  EXPECT_EQ("LINK.TXT", a.path);
  EXPECT_EQ("\aLINK.TXT already exists.\n\nDo you wish to overwrite it?\n", t.console.screens()[2]);
  // typeOf does not follow links, so 0 means the link itself is gone, not just that it leads
  // nowhere.
  EXPECT_EQ(0, typeOf(dir.path() + "/LINK.TXT"));
  EXPECT_EQ("keep", dir.read("target.txt"));
}

// Neither file exists, so no question comes and the acceptor is reached directly. Its refusal is
// treated like the loop's own: shown above the heading on the next screen, followed by a new
// prompt.
TEST(PcFileNameTest, AcceptorHasTheLastWord) {
  ScratchDir dir;
  TestProgram t;
  t.console.typeLine("a.txt");
  t.console.typeLine("b.txt");
  int calls = 0;
  PcFileAnswer a = askPcFileName(t.ctx, "> ", PcFileRole::TextDestination,
                                 [&](const PcFileAnswer& x, std::string* refusal) {
                                   // Two calls for two names show that it runs once for each name
                                   // that passed the checks.
                                   ++calls;
                                   if (x.name != "A.TXT") return true;
                                   *refusal = "A.TXT cannot be created: No space left on device";
                                   return false;
                                 },
                                 {"Heading"});
  EXPECT_EQ("B.TXT", a.name);
  EXPECT_EQ(2, calls);
  EXPECT_EQ("\aA.TXT cannot be created: No space left on device\n\nHeading\n> b.txt\n",
            t.console.screen());
}

}  // namespace
