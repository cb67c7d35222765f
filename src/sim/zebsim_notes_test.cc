/*
 * Tests the fault notes from three sides. A table gives faultsFired() fixed ranges and expected
 * texts; a second test derives the expected notes from the bytes of a real ZebOutput, so the two
 * implementations cannot drift apart unnoticed; the last drives a simulator step by step and reads
 * back the trace that ZebsimNotes wrote. A change to a note's wording has to be made in all three.
 */
#include "sim/zebsim_notes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/wire_trace.h"
#include "sim/hp71_simulator.h"
#include "sim/zeb_output.h"
#include "testing/fake_clock.h"
#include "testing/scratch_dir.h"

namespace {

SimFaults faults(int silentAfter, int cutLine, int noLineEnd, int garbageLine) {
  SimFaults f;
  f.silentAfter = silentAfter;
  f.cutLine = cutLine;
  f.noLineEnd = noLineEnd;
  f.garbageLine = garbageLine;
  return f;
}

TEST(FaultsFiredTest, EachFaultOnceOnItsLineUnlessTheHp71IsSilentByThen) {
  const std::string silent5 = "fault: silent from reply line 5 on";
  const std::string cut3 = "fault: reply line 3 cut halfway, silent from then on";
  const std::string garbage2 = "fault: garbage bytes sent instead of reply line 2";
  const std::string noEnd1 = "fault: reply line 1 sent without its CR LF";
  struct Case {
    SimFaults faults;
    // The range leaves out before and takes in after: with silentAfter at 4 the first silent line
    // is 5, so 0 to 4 gives no note and 4 to 5 gives one.
    int before, after;
    std::vector<std::string> fired;
  } cases[] = {
      {faults(-1, 0, 0, 0), 0, 100, {}},
      {faults(4, 0, 0, 0), 0, 4, {}},
      {faults(4, 0, 0, 0), 4, 5, {silent5}},
      {faults(4, 0, 0, 0), 2, 9, {silent5}},
      {faults(4, 0, 0, 0), 5, 9, {}},
      {faults(0, 0, 0, 0), 0, 1, {"fault: silent from reply line 1 on"}},
      // Several in one step come in the order of their lines.
      {faults(-1, 3, 1, 2), 0, 4, {noEnd1, garbage2, cut3}},
      {faults(-1, 3, 1, 2), 1, 3, {garbage2, cut3}},
      // Nothing fires once the HP-71 is silent.
      {faults(-1, 2, 0, 3), 0, 9, {"fault: reply line 2 cut halfway, silent from then on"}},
      {faults(2, 3, 0, 0), 0, 9, {"fault: silent from reply line 3 on"}},
      {faults(3, 3, 0, 0), 0, 9, {cut3}},
      {faults(0, 0, 1, 0), 0, 9, {"fault: silent from reply line 1 on"}},
      // On one line a cut wins over garbage, garbage over a missing line end.
      {faults(-1, 0, 2, 2), 0, 9, {garbage2}},
      {faults(-1, 3, 3, 3), 0, 9, {cut3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.faults.silentAfter) + " " + std::to_string(c.faults.cutLine) +
                 " " + std::to_string(c.faults.noLineEnd) + " " +
                 std::to_string(c.faults.garbageLine) + " lines " + std::to_string(c.before) +
                 ".." + std::to_string(c.after));
    EXPECT_EQ(c.fired, faultsFired(c.faults, c.before, c.after));
  }
}

// The notes have to tell what the HP-71 really sends: each line's bytes out
// of ZebOutput say which fault, if any, changed it.
TEST(FaultsFiredTest, AgreesWithWhatTheHp71Sends) {
  const SimFaults cases[] = {
      faults(-1, 0, 0, 0), faults(0, 0, 0, 0),  faults(3, 0, 0, 0),  faults(-1, 4, 0, 0),
      faults(-1, 0, 2, 0), faults(-1, 0, 0, 5), faults(-1, 3, 1, 2), faults(-1, 2, 0, 3),
      faults(2, 3, 0, 0),  faults(3, 3, 0, 0),  faults(0, 0, 1, 0),  faults(-1, 0, 2, 2),
      faults(-1, 3, 3, 3), faults(4, 2, 3, 4),
  };
  for (const SimFaults& f : cases) {
    ZebOutput out(f);
    // Holds the state before the current line, so that only the first swallowed line expects a
    // note. After a cut it is already true, and the empty lines that follow expect none.
    bool silent = false;
    for (int n = 1; n <= 6; ++n) {
      std::string text = "LINE" + std::to_string(n);
      out.sendLine(text);
      // Emptying the queue each time leaves only this line's bytes to judge.
      std::string sent = out.take();
      std::vector<std::string> expected;
      std::string line = "reply line " + std::to_string(n);
      // Each text has five characters, so a cut leaves (5 + 1) / 2 = 3 of them: "LINE4" goes out
      // as "LIN". The branches tell the faults apart by the bytes alone, never by the numbers in
      // f, which keeps the expectation independent of faultsFired().
      if (sent.empty() && !silent) {
        expected.push_back("fault: silent from " + line + " on");
      } else if (sent == text.substr(0, 3)) {
        expected.push_back("fault: " + line + " cut halfway, silent from then on");
      } else if (sent == std::string(kGarbage, kGarbageSize) + "\r\n") {
        expected.push_back("fault: garbage bytes sent instead of " + line);
      } else if (sent == text) {
        expected.push_back("fault: " + line + " sent without its CR LF");
      } else if (!sent.empty()) {
        EXPECT_EQ(text + "\r\n", sent);
      }
      silent = out.silent();
      // The range from n - 1 to n holds just line n.
      EXPECT_EQ(expected, faultsFired(f, n - 1, n))
          << f.silentAfter << " " << f.cutLine << " " << f.noLineEnd << " " << f.garbageLine
          << " line " << n;
    }
  }
}

/// The notes of the trace file, without their times.
std::vector<std::string> notesIn(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The time fills the first 8 characters and the marker the next 7, so the note's text starts
    // at 8 + 7 = 15.
    if (line.compare(8, 7, " note  ") != 0) {
      ADD_FAILURE() << "not a note: " << line;
      continue;
    }
    // The trace's own opening line is not a note of ZebsimNotes and is left out.
    if (line.find("trace begins") == std::string::npos) out.push_back(line.substr(15));
  }
  return out;
}

TEST(ZebsimNotesTest, NotesZebStartedAndEndedAndAFaultWhenItFires) {
  ScratchDir dir;
  FakeClock clock;
  WireTrace trace(clock);
  std::string err;
  ASSERT_TRUE(trace.open(dir.path() + "/trace", &err)) << err;
  Hp71Store store;
  SimOptions options;
  options.faults.noLineEnd = 6;  // the second "1" sends lines 5 to 8
  Hp71Simulator hp71(store, options);
  ZebsimNotes notes(trace, hp71, options.faults);

  struct Step {
    std::string fromPc;
    std::vector<std::string> notes;
  } steps[] = {
      {"", {}},
      {"3\r\n", {}},  // ignored before ZEB runs
      {"1\r\n", {"ZEB started on \"1\""}},
      {"7\r\n", {"ZEB ended on \"7\""}},
      {"1\r\n", {"ZEB started on \"1\"", "fault: reply line 6 sent without its CR LF"}},
      {"1\r\n", {}},  // the fault has fired already
      {"7\r\n", {"ZEB ended on \"7\""}},
  };
  // Grows with the steps because the trace file does too. Comparing the whole file each time also
  // catches a note that is repeated or comes a step late.
  std::vector<std::string> expected;
  for (const Step& step : steps) {
    hp71.receive(step.fromPc);
    hp71.lineQuiet();
    hp71.takeOutput();
    // One look for each step: with "1" and "7" between the same two looks, running would be false
    // at both and neither note would be written.
    notes.look();
    expected.insert(expected.end(), step.notes.begin(), step.notes.end());
    EXPECT_EQ(expected, notesIn(dir.read("trace"))) << step.fromPc;
  }
}

}  // namespace
