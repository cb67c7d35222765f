/*
 * Plays whole dialogues against the simulator, from the bytes the PC writes to the exact reply
 * text, then checks the lasting effect in the store, the transcript or the ignored lines. The
 * store is declared before the simulator because the simulator holds a reference to it. Exchanges
 * go through the Pc helper; where a test must control when the line goes quiet, it calls receive()
 * and lineQuiet() itself. Steps build on each other, since the reply to a write depends on the
 * dialogue state left by the writes before it.
 */
#include "sim/hp71_simulator.h"

#include <gtest/gtest.h>

#include "testing/simulator_pc.h"

namespace {

// Two points are stored, but the count is 12, because putPoint() raises it to the highest number.
// NOTES has an empty line in the middle, and ODD has a line "?", the same text that closes a
// stream.
Hp71Store sampleStore() {
  Hp71Store store;
  store.currentCoordFile = "JOB12";
  store.currentTextFile = "NOTES";
  Hp71CoordFile& job = store.coordFiles["JOB12"];
  job.descWidth = 16;
  job.putPoint({1, "5000.1234", "3000.5", "101.25", "IRON PIN"});
  job.putPoint({12, "5010", "3010", "-999999", ""});
  store.textFiles["NOTES"].lines = {"FIRST LINE", "", "LAST LINE"};
  store.textFiles["ODD"].lines = {"BEFORE", "?", "AFTER"};
  return store;
}

using Pc = SimulatorPc;

// The reply gives the coordinate file, its count (12), its descWidth (16) and the text file. For a
// missing file the name is still echoed and only the two numbers fall to 0.
TEST(Hp71SimulatorTest, ConnectReportsTheCurrentFiles) {
  struct Case {
    std::string coord, text, reply;
  } cases[] = {
      {"JOB12", "NOTES", "JOB12\r\n 12\r\n 16\r\nNOTES\r\n"},
      {"?", "?", "?\r\n 0\r\n 0\r\n?\r\n"},
      // A current file that is gone counts as missing.
      {"GONE", "NOTES", "GONE\r\n 0\r\n 0\r\nNOTES\r\n"},
  };
  for (const Case& c : cases) {
    Hp71Store store = sampleStore();
    store.currentCoordFile = c.coord;
    store.currentTextFile = c.text;
    Hp71Simulator hp71(store);
    Pc pc(hp71);
    EXPECT_EQ(c.reply, pc.write("1\r\n")) << c.coord;
    EXPECT_TRUE(hp71.zebRunning());
  }
}

// Outside a "1" to "7" span, takeLine() files the line under ignoredLines() and sends nothing,
// while the transcript takes it all the same. The second "1" gives the full reply again, so ending
// ZEB leaves the current files as they were.
TEST(Hp71SimulatorTest, NothingAnswersBeforeOneAndAfterSeven) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  EXPECT_EQ("", pc.write("3\r\n"));
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\n", pc.write("1\r\n"));
  EXPECT_EQ("", pc.write("7\r\n"));
  EXPECT_FALSE(hp71.zebRunning());
  EXPECT_EQ("", pc.write("3\r\n"));
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\n", pc.write("1\r\n"));
  EXPECT_EQ((std::vector<std::string>{"3", "3"}), hp71.ignoredLines());
  EXPECT_EQ("3\r\n1\r\n7\r\n3\r\n1\r\n", hp71.transcript());
}

// lineQuiet() does nothing to a half-received command line, because no data line is open. The CR
// stays in lastLineByte_, so an LF in a later receive() still ends the line.
TEST(Hp71SimulatorTest, CommandLinesMayArriveInPieces) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  hp71.receive("1\r");
  hp71.lineQuiet();
  EXPECT_FALSE(hp71.hasOutput());
  hp71.receive("\n");
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\n", hp71.takeOutput());
}

TEST(Hp71SimulatorTest, SelectTextFile) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  pc.write("1\r\n");
  EXPECT_EQ("FILE NAME?\r\n", pc.write("2\r\n"));
  EXPECT_EQ("ODD\r\n", pc.write("ODD\r\n"));
  EXPECT_EQ("ODD", store.currentTextFile);
  // A coordinate file is no text file; a missing file leaves none current.
  pc.write("2\r\n");
  EXPECT_EQ("?\r\n", pc.write("JOB12\r\n"));
  EXPECT_EQ("?", store.currentTextFile);
  // An empty name (a bare CR LF) is a name like any other.
  pc.write("2\r\n");
  EXPECT_EQ("?\r\n", pc.write("\r\n"));
}

// A stored line "?" goes out exactly like the closing one, so ODD sends "?" twice with AFTER in
// between. Without a text file to read, the closing "?" is the whole reply.
TEST(Hp71SimulatorTest, StreamTextFile) {
  struct Case {
    std::string current, stream;
  } cases[] = {
      {"NOTES", "FIRST LINE\r\n\r\nLAST LINE\r\n?\r\n"},
      {"ODD", "BEFORE\r\n?\r\nAFTER\r\n?\r\n"},
      {"?", "?\r\n"},
      {"GONE", "?\r\n"},
  };
  for (const Case& c : cases) {
    Hp71Store store = sampleStore();
    store.currentTextFile = c.current;
    Hp71Simulator hp71(store);
    Pc pc(hp71);
    pc.write("1\r\n");
    EXPECT_EQ(c.stream, pc.write("3\r\n")) << c.current;
  }
}

// Once the size is accepted, every write is one data line, even an empty one, because receive()
// opens the line without needing a byte. A lone "?" is content; only "?" CR LF ends the upload.
TEST(Hp71SimulatorTest, UploadNewTextFile) {
  Hp71Store store = sampleStore();
  std::vector<std::string> written;
  SimOptions options;
  options.textFileWritten = [&](const std::string& name) { written.push_back(name); };
  Hp71Simulator hp71(store, options);
  Pc pc(hp71);
  pc.write("1\r\n");
  EXPECT_EQ("FILE NAME?\r\n", pc.write("8\r\n\r"));
  EXPECT_EQ("+\r\n", pc.write("NEW\r\n\r"));
  EXPECT_EQ("NEXT LINE?\r\n", pc.write(" 25\r\n\r"));
  EXPECT_TRUE(hp71.expectsDataLine());
  EXPECT_EQ("NEXT LINE?\r\n", pc.write("abc"));
  EXPECT_EQ("NEXT LINE?\r\n", pc.write(""));
  EXPECT_EQ("NEXT LINE?\r\n", pc.write("?"));
  EXPECT_EQ("NEXT LINE?\r\n", pc.write("x\ny\n\r"));
  // The callback runs when the upload ends, not for each data line.
  EXPECT_TRUE(written.empty());
  EXPECT_EQ("", pc.write("?\r\n\r"));
  // Data lines are stored byte for byte: an LF does not split them and a trailing CR is not
  // removed.
  EXPECT_EQ((std::vector<std::string>{"abc", "", "?", "x\ny\n\r"}), store.textFiles["NEW"].lines);
  EXPECT_EQ("NEW", store.currentTextFile);
  EXPECT_EQ((std::vector<std::string>{"NEW"}), written);
  // Back at the command level: the extra CR after "?" was skipped.
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNEW\r\n", pc.write("1\r\n"));
}

// The bound is 1048576 bytes. After that many X's the CR is dropped and counted in lineDropped_,
// so addLineByte() must not pop a byte off the line. With one X fewer, the CR is the last byte
// kept and is popped.
TEST(Hp71SimulatorTest, ALineWithoutAnEndKeepsItsFirstMegabyteOnly) {
  const size_t longest = Hp71Simulator::kLongestLine;
  const std::string x(longest, 'X');
  struct Case {
    const char* name;
    std::vector<std::string> writes;  ///< the PC's writes of the long line
    std::string kept;                 ///< what the line keeps
  } cases[] = {
      {"in one write", {x + "YYYY\r\n"}, x},
      {"in pieces", {x.substr(0, 5), x.substr(5) + "YY", "YY\r", "\n"}, x},
      // The CR just past the bound is dropped with the rest; its LF still ends the line.
      {"CR LF just past the bound", {x + "\r\n"}, x},
      // A line exactly as long as the bound loses nothing.
      {"CR LF right at the bound", {x.substr(1) + "\r\n"}, x.substr(1)},
      // A lone CR or LF beyond the bound does not end the line.
      {"lone CR and LF", {x + "\rZ\nZ\r\n"}, x},
  };
  for (const Case& c : cases) {
    Hp71Store store = sampleStore();
    SimOptions options;
    // The transcript has no bound of its own and would hold every long line in full.
    options.keepTranscript = false;
    Hp71Simulator hp71(store, options);
    Pc pc(hp71);
    pc.write("1\r\n");
    for (const std::string& w : c.writes) EXPECT_EQ("", pc.write(w)) << c.name;
    // ZEB is running, so the long line is taken as a command name; it matches none and lands in
    // ignoredLines().
    ASSERT_EQ(1u, hp71.ignoredLines().size()) << c.name;
    // The strings are compared inside EXPECT_TRUE so that a failure does not print two texts of a
    // megabyte each.
    EXPECT_TRUE(hp71.ignoredLines()[0] == c.kept) << c.name;
    EXPECT_EQ("", hp71.transcript()) << c.name;
    // The next line is a line of its own.
    EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\n", pc.write("1\r\n")) << c.name;
  }
}

TEST(Hp71SimulatorTest, ADataLineWithoutAnEndKeepsItsFirstMegabyteOnly) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  pc.write("1\r\n");
  pc.write("8\r\n\r");
  pc.write("NEW\r\n\r");
  pc.write(" 25\r\n\r");
  // One data line in many writes before the line goes quiet.
  const std::string piece(64 * 1024, 'D');
  // 40 pieces of 65536 bytes make 2621440 bytes, two and a half times the bound. They go through
  // receive() directly because pc.write() would end the data line after each piece.
  for (int i = 0; i < 40; ++i) hp71.receive(piece);
  hp71.lineQuiet();
  EXPECT_EQ("NEXT LINE?\r\n", hp71.takeOutput());
  EXPECT_EQ("", pc.write("?\r\n\r"));
  ASSERT_EQ(1u, store.textFiles["NEW"].lines.size());
  EXPECT_EQ(Hp71Simulator::kLongestLine, store.textFiles["NEW"].lines[0].size());
}

// skipCr_ has to last from one receive() to the next for a late CR to be dropped. After the size,
// a data line is already expected, so the CR must be skipped before it reaches data_; otherwise
// the next quiet would store it as a line.
TEST(Hp71SimulatorTest, UploadExtraCrArrivingOnItsOwn) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  pc.write("1\r\n");
  pc.write("8\r\n");
  EXPECT_EQ("", pc.write("\r"));
  EXPECT_EQ("+\r\n", pc.write("NEW\r\n"));
  EXPECT_EQ("", pc.write("\r"));
  EXPECT_EQ("NEXT LINE?\r\n", pc.write(" 3\r\n"));
  // The size's extra CR, late, is no empty data line.
  EXPECT_EQ("", pc.write("\r"));
  EXPECT_EQ("NEXT LINE?\r\n", pc.write("A"));
  pc.write("?\r\n\r");
  EXPECT_EQ((std::vector<std::string>{"A"}), store.textFiles["NEW"].lines);
}

// receive() ends the upload itself as soon as data_ equals "?" CR LF, then skips the extra CR, so
// the "1" in the same write is already read as a command line.
TEST(Hp71SimulatorTest, UploadEndMarkerNeedsNoQuietTime) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  pc.write("1\r\n");
  pc.write("8\r\n\r");
  pc.write("NEW\r\n\r");
  pc.write(" 3\r\n\r");
  pc.write("A");
  // The PC's next command comes right behind the end marker.
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNEW\r\n", pc.write("?\r\n\r1\r\n"));
  EXPECT_EQ((std::vector<std::string>{"A"}), store.textFiles["NEW"].lines);
  EXPECT_FALSE(hp71.expectsDataLine());
}

// A name in use by either kind of file is answered "-". The PC's "-" then returns to the name
// question, while "+" goes on to the size. NOTES was declined and stays unchanged.
TEST(Hp71SimulatorTest, UploadOverExistingFile) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  pc.write("1\r\n");
  pc.write("8\r\n\r");
  EXPECT_EQ("-\r\n", pc.write("NOTES\r\n\r"));
  EXPECT_EQ("FILE NAME?\r\n", pc.write("-\r\n\r"));
  EXPECT_EQ("-\r\n", pc.write("JOB12\r\n\r"));
  EXPECT_EQ("FILE SIZE?\r\n", pc.write("+\r\n\r"));
  EXPECT_EQ("NEXT LINE?\r\n", pc.write(" 6\r\n\r"));
  pc.write("ONE");
  pc.write("?\r\n\r");
  // The coordinate file of that name has made way for the text file.
  EXPECT_EQ(nullptr, store.coordFile("JOB12"));
  EXPECT_EQ((std::vector<std::string>{"ONE"}), store.textFiles["JOB12"].lines);
  EXPECT_EQ((std::vector<std::string>{"FIRST LINE", "", "LAST LINE"}),
            store.textFiles["NOTES"].lines);
}

// With 100 free, a size of 101 is refused and 100 is accepted, so the limit itself still fits. A
// refused name repeats the name question, but a refused size ends the command.
TEST(Hp71SimulatorTest, UploadRefusals) {
  Hp71Store store = sampleStore();
  SimOptions options;
  options.freeMemory = 100;
  options.nameErrors = {{"BAD*", "ERR:File Protect"}};
  Hp71Simulator hp71(store, options);
  Pc pc(hp71);
  pc.write("1\r\n");
  pc.write("8\r\n\r");
  EXPECT_EQ("ERR:File Protect\r\nFILE NAME?\r\n", pc.write("BADNAME\r\n\r"));
  EXPECT_EQ("ERR:Invalid File Name\r\nFILE NAME?\r\n", pc.write("1ABC\r\n\r"));
  EXPECT_EQ("ERR:Invalid File Name\r\nFILE NAME?\r\n", pc.write("TOOLONGNAME\r\n\r"));
  EXPECT_EQ("+\r\n", pc.write("NEW\r\n\r"));
  EXPECT_EQ("-\r\n", pc.write(" 101\r\n\r"));
  // An accepted name creates nothing yet; the file appears only once its size is accepted, before
  // the first data line.
  EXPECT_FALSE(store.exists("NEW"));
  // The command is over; the next one starts afresh.
  pc.write("8\r\n\r");
  pc.write("NEW\r\n\r");
  EXPECT_EQ("NEXT LINE?\r\n", pc.write(" 100\r\n\r"));
  EXPECT_TRUE(store.exists("NEW"));
}

// The "2" gets its own prompt, which shows that "?" at the name question ended the upload and was
// not taken as a file name.
TEST(Hp71SimulatorTest, UploadCancelledByQuestionMark) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  pc.write("1\r\n");
  pc.write("8\r\n\r");
  EXPECT_EQ("", pc.write("?\r\n\r"));
  EXPECT_EQ("FILE NAME?\r\n", pc.write("2\r\n"));
}

// Only the case that got as far as the size " 9" has created a file, so only there does the
// callback run when ZEB ends. In the others nothing was written and the count stays 0.
TEST(Hp71SimulatorTest, SevenEndsZebInsideADialogue) {
  struct Case {
    std::string before;
  } cases[] = {{"8\r\n\r"}, {"8\r\n\rNEW\r\n\r"}, {"8\r\n\rNEW\r\n\r 9\r\n\r"}, {"2\r\n"}};
  for (const Case& c : cases) {
    Hp71Store store = sampleStore();
    int written = 0;
    SimOptions options;
    options.textFileWritten = [&](const std::string&) { ++written; };
    Hp71Simulator hp71(store, options);
    Pc pc(hp71);
    pc.write("1\r\n");
    pc.write(c.before);
    pc.write("7\r\n");
    EXPECT_FALSE(hp71.zebRunning()) << c.before;
    EXPECT_EQ("", pc.write("2\r\n")) << c.before;
    EXPECT_EQ(c.before.find(" 9") != std::string::npos ? 1 : 0, written) << c.before;
  }
}

// Here "7" CR LF is collected as a data line and recognised in lineQuiet(), not in takeLine(). It
// ends ZEB and is not added to the file.
TEST(Hp71SimulatorTest, SevenDuringDataLinesKeepsTheLinesSoFar) {
  Hp71Store store = sampleStore();
  Hp71Simulator hp71(store);
  Pc pc(hp71);
  pc.write("1\r\n");
  pc.write("8\r\n\rNEW\r\n\r");
  pc.write(" 9\r\n\r");
  pc.write("KEPT");
  pc.write("7\r\n");
  EXPECT_FALSE(hp71.zebRunning());
  EXPECT_EQ((std::vector<std::string>{"KEPT"}), store.textFiles["NEW"].lines);
}

TEST(Hp71SimulatorTest, FaultsCountReplyLinesAcrossCommands) {
  struct Case {
    SimFaults faults;
    std::string connect, select;
  } cases[] = {
      {{0, 0, 0, 0}, "", ""},
      {{4, 0, 0, 0}, "JOB12\r\n 12\r\n 16\r\nNOTES\r\n", ""},
      {{-1, 2, 0, 0}, "JOB12\r\n 1", ""},
      {{-1, 5, 0, 0}, "JOB12\r\n 12\r\n 16\r\nNOTES\r\n", "FILE "},
      {{-1, 0, 1, 0}, "JOB12 12\r\n 16\r\nNOTES\r\n", "FILE NAME?\r\n"},
      {{-1, 0, 0, 2},
       "JOB12\r\n" + std::string(kGarbage, kGarbageSize) + "\r\n 16\r\nNOTES\r\n",
       "FILE NAME?\r\n"},
  };
  for (const Case& c : cases) {
    Hp71Store store = sampleStore();
    SimOptions options;
    options.faults = c.faults;
    Hp71Simulator hp71(store, options);
    Pc pc(hp71);
    EXPECT_EQ(c.connect, pc.write("1\r\n"));
    EXPECT_EQ(c.select, pc.write("2\r\n"));
    // Lines that a fault holds back are counted too, so the total is 5 in every case.
    EXPECT_EQ(5, hp71.linesSent());
  }
}

}  // namespace
