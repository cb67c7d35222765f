#ifndef BENCH_WINE_PROGRAM_H_
#define BENCH_WINE_PROGRAM_H_

#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/pty_session.h"

/// Where a benchmark runs the program: the Linux build, or the Windows build
/// under wine (scripts/wine-run, with a wine prefix in the Windows build
/// folder whose COM1 is pointed at the benchmark's line).
struct BenchProgram {
  std::string linuxBuild;
  std::string windowsBuild;  ///< "" on Linux

  bool underWine() const { return !windowsBuild.empty(); }
  const char* where() const { return underWine() ? "wine" : "linux"; }

  /// The command that runs `name` on `device` with `rest` after the port.
  std::vector<std::string> argv(const std::string& name, const std::string& device,
                                const std::vector<std::string>& rest) const {
    std::vector<std::string> out;
    if (underWine()) {
      std::string ports = windowsBuild + "/wine-ports";
      std::filesystem::create_directories(ports);
      std::string com1 = ports + "/com1";
      unlink(com1.c_str());
      if (symlink(device.c_str(), com1.c_str()) != 0) perror("symlink");
      out = {std::string(LINK_SOURCE_DIR) + "/scripts/wine-run",
             "--prefix",
             windowsBuild + "/wine-prefix",
             windowsBuild + "/" + name + ".exe",
             "--com1",
             "COM1"};
    } else {
      out = {linuxBuild + "/" + name, "--com1", device};
    }
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }

  /// Waits for `text` on the screen: under wine in the plain screen, as
  /// wine's console writes the screen its own way.
  bool expect(PtySession& session, const std::string& text, double seconds = 20) const {
    return underWine() ? session.expectPlain(text, seconds) : session.expect(text, seconds);
  }

  /// What a screen watch of the raw bytes looks for: under wine without the
  /// trailing blanks, which wine's console writes as cursor moves.
  std::string screenText(std::string text) const {
    while (underWine() && !text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  /// wine puts its terminal in raw mode only once the program first waits
  /// for a key; keys typed before are echoed. Waits for that (5 s at most).
  void waitForKeys(PtySession& session) const {
    if (!underWine()) return;
    for (int i = 0; i < 500 && (session.settings().c_lflag & ECHO); ++i) usleep(10000);
  }
};

/// Reads "--wine WINDOWS_BUILD" from the front of argv[from...]; the rest
/// stays for the benchmark.
inline int takeWineOption(int argc, char** argv, int from, BenchProgram* program) {
  if (from + 1 < argc && std::string(argv[from]) == "--wine") {
    program->windowsBuild = std::filesystem::absolute(argv[from + 1]).string();
    return from + 2;
  }
  return from;
}

#endif  // BENCH_WINE_PROGRAM_H_
