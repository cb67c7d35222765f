#ifndef STARTUP_MENU_H_
#define STARTUP_MENU_H_

#include <functional>
#include <string>

struct ProgramContext;

/// Which way a coordinate or figure job moves points.
enum class Direction { Send, Receive };

/// The transfers behind the menu lines. An empty one returns to the menu at
/// once (a transfer not built into the program).
struct Transfers {
  std::function<void(ProgramContext&, Direction, bool figureMode)> runCoordinateJob;
  std::function<void(ProgramContext&)> sendTextFile;
  std::function<void(ProgramContext&)> receiveTextFile;
};

/// The operator's choice at the menu: "1" to "4"; "5" and "6" arrive as "1"
/// and "2" with figureMode on.
struct MenuSelection {
  std::string menuChoice;
  bool figureMode = false;
};

/// Shows the menu and waits for a choice; ESC runs the abort sequence, other
/// keys are passed over without redrawing.
MenuSelection chooseFromMenu(ProgramContext& ctx);

/// Runs the chosen transfer.
void dispatch(ProgramContext& ctx, const MenuSelection& selection, const Transfers& transfers);

/// The menu loop; it ends only through the abort sequence.
[[noreturn]] void runMenu(ProgramContext& ctx, const Transfers& transfers);

#endif  // STARTUP_MENU_H_
