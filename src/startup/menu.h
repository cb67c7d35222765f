#ifndef STARTUP_MENU_H_
#define STARTUP_MENU_H_

#include <functional>
#include <string>

struct ProgramContext;

/// One transfer behind a menu line.
typedef std::function<void(ProgramContext&)> Transfer;

/// The six transfers behind the menu lines, bound by each program. An empty
/// one returns to the menu at once (a transfer not built into the program).
struct Transfers {
  Transfer sendCoordinates;     ///< "1"
  Transfer receiveCoordinates;  ///< "2"
  Transfer sendTextFile;        ///< "3"
  Transfer receiveTextFile;     ///< "4"
  Transfer sendFigures;         ///< "5"
  Transfer receiveFigures;      ///< "6"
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
