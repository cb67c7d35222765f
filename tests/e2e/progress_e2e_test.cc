// The progress line of long transfers, as a terminal emulator shows it: on
// the bottom row while the transfer's lines scroll above, gone with its
// scroll region and title at the end of the pass and however the program
// ends, and nothing of it where the terminal cannot keep a line apart.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/system_clock.h"
#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/terminal_model.h"

namespace {

/// A prompt to wait for and the keys that answer it.
typedef std::vector<std::pair<std::string, std::string>> Steps;

const Steps kReceive = {
    {"Okay? (Y/N)", "y"},
    {"Touch any key when ready.", " "},
    {"<ESC> = EXIT", "2"},
    {"Enter HP-71 source coordinate file (default = JOB12) > ", "\r"},
    {"Enter Velmira destination file name > ", "r.crd\r"},
    {"Do you wish to print a listing of the transferred points? (Y/N)", "n"},
    {"Enter first point to transfer (default = 1) > ", "\r"},
    {"Enter last point to transfer (default = 12) > ", "\r"},
};

/// Reads `output` from *at on, moving *at past what it matched.
struct Reader {
  const std::string& output;
  size_t at;
  bool text(const std::string& t) {
    if (output.compare(at, t.size(), t) != 0) return false;
    at += t.size();
    return true;
  }
  /// Any run of bytes up to (not including) `stop`; at least one when
  /// `digits`, and then only digits.
  bool upTo(char stop, bool digits = false) {
    size_t from = at;
    while (at < output.size() && output[at] != stop &&
           (!digits || (output[at] >= '0' && output[at] <= '9')))
      ++at;
    return !digits || at > from;
  }
};

/// The length of what the progress line added at `at` (its set-up: a
/// line's room, the region, the title pushed; a draw of the bottom row and
/// the title; the reset), or 0.
size_t progressBytesAt(const std::string& output, size_t at) {
  Reader open{output, at};
  if (open.text("\033D\0337\x1b[1;") && open.upTo('r', true) && open.text("r\0338\x1b[1A"))
    return open.at - at;
  Reader draw{output, at};
  if (draw.text("\0337")) {
    draw.text("\x1b[r");
    if (draw.text("\x1b[") && draw.upTo(';', true) && draw.text(";1H\x1b[2K") &&
        draw.upTo('\x1b') && draw.text("\0338")) {
      if (draw.text("\x1b]2;") && !(draw.upTo('\a') && draw.text("\a"))) return 0;
      return draw.at - at;
    }
  }
  Reader title{output, at};
  if (title.text("\x1b[22;2t") || title.text("\x1b[23;2t")) return title.at - at;
  return 0;
}

/// The output without what the progress line added.
std::string withoutProgress(const std::string& output) {
  std::string rest;
  for (size_t i = 0; i < output.size();) {
    size_t n = output[i] == '\x1b' ? progressBytesAt(output, i) : 0;
    if (n > 0) {
      i += n;
    } else {
      rest += output[i++];
    }
  }
  return rest;
}

/// The texts of the progress line's draws, in order.
std::vector<std::string> draws(const std::string& output) {
  std::vector<std::string> texts;
  const std::string title = "\0338\x1b]2;";
  for (size_t at = output.find(title); at != std::string::npos; at = output.find(title, at + 1)) {
    size_t from = at + title.size();
    texts.push_back(output.substr(from, output.find('\a', from) - from));
  }
  return texts;
}

/// The screen after `output`, up to the end of the first draw that holds
/// `text` (all of it when `text` is "").
TerminalModel screenAt(const std::string& output, const std::string& text = "") {
  TerminalModel screen(25, 80);
  size_t end = output.size();
  if (!text.empty()) {
    size_t at = output.find("\x1b]2;" + text);
    end = at == std::string::npos ? 0 : output.find('\a', at) + 1;
  }
  screen.feed(output.substr(0, end));
  return screen;
}

/// One program on a pseudo-terminal against zebsim, in a folder of its own.
struct ProgressRun {
  /// Starts `program` with `options` on a terminal of type `term` against
  /// zebsim with `simOptions`, and answers `steps`. With `outFile` its
  /// output goes to that file in the folder instead of the terminal.
  void start(const std::string& program, const std::string& term, const Steps& steps,
             const std::vector<std::string>& simOptions = {},
             const std::vector<std::string>& options = {}, const std::string& outFile = "") {
    ASSERT_EQ("", startSampleZebsim(sim, dir, simOptions));
    pty.setTerm(term);
    std::vector<std::string> argv = {buildDir() + "/" + program, "--com1", dir + "/com1",
                                     "--printer", dir + "/printed.txt"};
    argv.insert(argv.end(), options.begin(), options.end());
    if (!outFile.empty()) {
      argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >" + outFile});
      out = dir + "/" + outFile;
    }
    pty.start(argv, dir);
    answer(steps);
  }
  /// Waits for each prompt (on the terminal, or in the output file) and
  /// types its keys.
  void answer(const Steps& steps) {
    for (const auto& [prompt, keys] : steps) {
      ASSERT_TRUE(expect(prompt)) << prompt << "\n" << output();
      pty.send(keys);
    }
  }
  bool expect(const std::string& text) {
    if (out.empty()) return pty.expect(text, 60);
    double until = monotonicSeconds() + 60;
    for (;;) {
      std::string now = readFile(out);
      size_t at = now.find(text, outMatched);
      if (at != std::string::npos) {
        outMatched = at + text.size();
        return true;
      }
      if (monotonicSeconds() > until) return false;
      pty.takeOutput();
      usleep(5000);
    }
  }
  std::string output() const { return out.empty() ? pty.output() : readFile(out); }
  /// Ends the program at the menu; its output.
  std::string endAtMenu() {
    EXPECT_TRUE(expect("<ESC> = EXIT")) << output();
    pty.send("\x1b");
    EXPECT_EQ(0, pty.wait());
    sim.stop();
    // The port screen names the folder's device.
    std::string shown = output();
    for (size_t at = shown.find(dir); at != std::string::npos; at = shown.find(dir, at))
      shown.replace(at, dir.size(), "DIR");
    return shown;
  }

  ScratchDir scratch;  ///< removed last, after zebsim has ended
  std::string dir = scratch.path();
  BackgroundProcess sim;
  PtySession pty;
  std::string out;  ///< the output file, when not the terminal
  size_t outMatched = 0;
};

typedef std::vector<std::pair<std::string, std::string>> Files;

/// The output of `steps` in a session on TERM=dumb, with `files` (names
/// and bytes) in its folder.
std::string dumbRun(const std::string& program, const Steps& steps, const Files& files = {}) {
  ProgressRun run;
  for (const auto& [name, bytes] : files) writeFile(run.dir + "/" + name, bytes);
  run.start(program, "dumb", steps);
  return run.endAtMenu();
}

TEST(ProgressE2eTest, APacedReceiveKeepsItsLineBelowTheScrollingPoints) {
  ProgressRun run;
  Steps steps = kReceive;
  steps.push_back({"Do you wish to transfer more? (Y/N)", "n"});
  run.start("linkfix", "xterm", steps, {"--baud", "1200"});
  std::string output = run.endAtMenu();

  TerminalModel during = screenAt(output, "Receiving JOB12: 0 of up to 12 points, 0%");
  EXPECT_EQ(during.bottomRow(), "Receiving JOB12: 0 of up to 12 points, 0%") << during.text();
  EXPECT_EQ(during.scrollBottom(), 23);
  EXPECT_EQ(during.title(), "Receiving JOB12: 0 of up to 12 points, 0%");
  // The points' lines scroll above it, the line stays where it is.
  TerminalModel later = screenAt(output, "Receiving JOB12: 1 of up to 12 points");
  EXPECT_EQ(later.row(later.cursorRow() - 1), "IRON PIN") << later.text();
  EXPECT_EQ(later.bottomRow().rfind("Receiving JOB12: 1 of up to 12 points, 8%", 0), 0u)
      << later.text();
  // At 1200 bit/s the pass lasts long enough to know its pace.
  bool timeTold = false;
  for (const std::string& text : draws(output))
    timeTold |= text.find(" s left") != std::string::npos;
  EXPECT_TRUE(timeTold) << testing::PrintToString(draws(output));

  TerminalModel after = screenAt(output);
  EXPECT_TRUE(after.regionIsWholeScreen());
  EXPECT_EQ(after.titlesPushed(), 0u);
  EXPECT_EQ(after.title(), "");
  // The line goes before the next question.
  EXPECT_LT(output.rfind("\x1b[23;2t"), output.rfind("Do you wish to transfer more? (Y/N)"));

  std::string dumb = dumbRun("linkfix", steps);
  EXPECT_EQ(withoutProgress(output), dumb) << "the transfer's own lines are unchanged";
  EXPECT_EQ(dumb.find("\0337"), std::string::npos);
  EXPECT_EQ(dumb.find("Receiving JOB12:"), std::string::npos);
}

TEST(ProgressE2eTest, SendsOfPointsAndOfTextShowTheirLinesToo) {
  ProgressRun run;
  const Files files = {
      {"PTS.CSV",
       "1,5000.1,3000.1,100.1,A\r\n2,5000.2,3000.2,100.2,B\r\n3,5000.3,3000.3,100.3,C\r\n"},
      {"NOTE.TXT", "first line\r\nsecond line\r\n"}};
  for (const auto& [name, bytes] : files) writeFile(run.dir + "/" + name, bytes);
  const Steps steps = {
      {"Okay? (Y/N)", "y"},
      {"Touch any key when ready.", " "},
      {"<ESC> = EXIT", "1"},
      {"Enter HP-71 destination coordinate file (default = JOB12) > ", "\r"},
      {"Enter PC source file name > ", "pts.csv\r"},
      {"Enter first point to transfer (default = 1) > ", "\r"},
      {"Enter last point to transfer (default = 3) > ", "\r"},
      {"Do you wish to transfer more? (Y/N)", "n"},
      {"<ESC> = EXIT", "3"},
      {"Enter PC text file name > ", "note.txt\r"},
      {"Enter HP-71 text file name > ", "PCNOTE\r"},
      {"2 lines sent from NOTE.TXT to the HP-71.", ""},
  };
  run.start("linkcsv", "xterm", steps);
  std::string output = run.endAtMenu();

  TerminalModel send = screenAt(output, "Sending PTS.CSV: 0 of 3 points, 0%");
  EXPECT_EQ(send.bottomRow(), "Sending PTS.CSV: 0 of 3 points, 0%") << send.text();
  TerminalModel text = screenAt(output, "Sending NOTE.TXT: 0 of 25 bytes, 0%");
  EXPECT_EQ(text.bottomRow(), "Sending NOTE.TXT: 0 of 25 bytes, 0%") << text.text();
  EXPECT_EQ(text.row(0), "") << "the screen was cleared before the text went";
  TerminalModel after = screenAt(output);
  EXPECT_TRUE(after.regionIsWholeScreen());
  EXPECT_EQ(after.titlesPushed(), 0u);
  EXPECT_EQ(withoutProgress(output), dumbRun("linkcsv", steps, files));
}

TEST(ProgressE2eTest, EscASignalAndAVanishedPortMidStreamGiveTheScreenBack) {
  enum Way { Esc, Sigterm, PortGone };
  for (Way way : {Esc, Sigterm, PortGone}) {
    ProgressRun run;
    // zebsim falls silent in the middle of the stream.
    run.start("linkfix", "xterm", kReceive, {"--silent-after", "30"});
    ASSERT_TRUE(run.pty.expect("Receiving JOB12: ", 60)) << run.pty.output();
    ASSERT_TRUE(run.pty.expect("IRON PIN", 60)) << run.pty.output();
    if (way == Esc) run.pty.send("\x1b");
    if (way == Sigterm) run.pty.kill(SIGTERM);
    if (way == PortGone) run.sim.stop();
    EXPECT_NE(-1, run.pty.wait()) << way;
    run.sim.stop();
    TerminalModel during = screenAt(run.pty.output(), "Receiving JOB12: ");
    EXPECT_EQ(during.scrollBottom(), 23) << way;
    TerminalModel after = screenAt(run.pty.output());
    EXPECT_TRUE(after.regionIsWholeScreen()) << way;
    EXPECT_EQ(after.titlesPushed(), 0u) << way;
    EXPECT_EQ(after.bottomRow().find("Receiving"), std::string::npos) << way;
    EXPECT_TRUE(run.pty.terminalAsFound()) << way;
  }
}

TEST(ProgressE2eTest, AResizedWindowGetsItsLineOnTheNewBottomRow) {
  ProgressRun run;
  PtySession& pty = run.pty;
  run.start("linkfix", "xterm", kReceive, {"--baud", "600"});
  ASSERT_TRUE(pty.expect("Receiving JOB12: 0 of up to 12 points, 0%", 60)) << pty.output();
  pty.takeOutput();
  TerminalModel screen(25, 80);
  screen.feed(pty.output());
  size_t before = pty.output().size();
  pty.resize(30, 100);
  screen.resize(30, 100);
  ASSERT_TRUE(pty.expect("\x1b[1;29r", 60)) << pty.output();
  ASSERT_TRUE(pty.expect("\a", 60)) << pty.output();
  std::string rest = pty.output().substr(before);
  screen.feed(rest.substr(0, rest.find('\a', rest.find("\x1b[1;29r")) + 1));
  EXPECT_EQ(screen.scrollBottom(), 28);
  EXPECT_EQ(screen.bottomRow().rfind("Receiving JOB12: ", 0), 0u) << screen.text();
  run.answer({{"Do you wish to transfer more? (Y/N)", "n"}});
  run.endAtMenu();
}

TEST(ProgressE2eTest, NothingIsDrawnForOutputToAFileOrWithNoProgress) {
  Steps steps = kReceive;
  steps.push_back({"Do you wish to transfer more? (Y/N)", "n"});
  for (bool toFile : {true, false}) {
    ProgressRun run;
    if (toFile)
      run.start("linkfix", "xterm", steps, {}, {}, "out.txt");
    else
      run.start("linkfix", "xterm", steps, {}, {"--no-progress"});
    std::string output = run.endAtMenu();
    EXPECT_NE(output.find("12 points, 1 to 12, stored in R.CRD."), std::string::npos) << output;
    EXPECT_EQ(output.find("Receiving JOB12"), std::string::npos) << toFile;
    EXPECT_EQ(output, withoutProgress(output)) << toFile;
  }
}

}  // namespace
