#ifndef APPS_APP_MAIN_H_
#define APPS_APP_MAIN_H_

#include <string>

#include "startup/menu.h"

/// What tells the two programs apart: their name and their coordinate files.
struct AppKind {
  std::string name;
  /// The six transfers of the menu, the coordinate and figure ones bound to
  /// this program's kind of file.
  Transfers transfers;
};

/// The whole program: the command line, the terminal, the serial port, the
/// start-up and the menu. Returns the exit status: 0 after ESC, 128 + N
/// after stop signal N, 2 for a wrong option, 1 when the program cannot run.
int appMain(int argc, char** argv, const AppKind& kind);

#endif  // APPS_APP_MAIN_H_
