/*
 * Turns key presses into transfer calls: runMenu() loops, chooseFromMenu() draws the screen and
 * waits for a usable key, and dispatch() picks the function to call. The figure keys travel as a
 * coordinate choice plus a flag, so chooseFromMenu() and dispatch() must agree on that folding.
 */
#include "startup/menu.h"

#include "dialogue/dialogue.h"
#include "dialogue/transfer_summary.h"
#include "link/link_port.h"
#include "link/support_note.h"
#include "program/program_context.h"

MenuSelection chooseFromMenu(ProgramContext& ctx) {
  Console& console = ctx.console;
  console.clearScreen();
  // What a transfer without a question of its own at the end moved.
  showTransferSummary(ctx);
  takeTransferSummary(ctx);
  static const char* const kChoices[] = {"1 - Send coordinates to HP-71",
                                         "2 - Receive coordinates from HP-71",
                                         "3 - Send text file to HP-71",
                                         "4 - Receive text file from HP-71",
                                         "5 - Send Halvorine figure files to HP-71",
                                         "6 - Receive Halvorine figure files from HP-71"};
  console.printLine("MENU");
  console.printLine("");
  for (const char* choice : kChoices) console.printLine(choice);
  console.printLine("");
  console.printLine("<ESC> = EXIT");

  for (;;) {
    Key key = waitKey(ctx);
    if (key == std::string(1, kEsc)) {
      supportNote(ctx, "ESC at the menu");
      abortAndExit(ctx.link, 0);
    }
    // The size test comes first: it keeps key[0] from being read on an empty key and drops keys of
    // several bytes. The range test then keeps the index into kChoices between 0 and 5, so "6"
    // gives '6' - '1' = 5, the last entry.
    if (key.size() != 1 || key[0] < '1' || key[0] > '6') continue;
    supportNote(ctx, std::string("menu: ") + kChoices[key[0] - '1']);
    MenuSelection selection;
    selection.figureMode = key == "5" || key == "6";
    selection.menuChoice = key == "5" ? "1" : key == "6" ? "2" : key;
    return selection;
  }
}

void dispatch(ProgramContext& ctx, const MenuSelection& selection, const Transfers& transfers) {
  const std::string& choice = selection.menuChoice;
  // Stays null for a choice outside "1" to "4". The figure flag counts only for "1" and "2".
  const Transfer* transfer = nullptr;
  if (choice == "1")
    transfer = selection.figureMode ? &transfers.sendFigures : &transfers.sendCoordinates;
  else if (choice == "2")
    transfer = selection.figureMode ? &transfers.receiveFigures : &transfers.receiveCoordinates;
  else if (choice == "3")
    transfer = &transfers.sendTextFile;
  else if (choice == "4")
    transfer = &transfers.receiveTextFile;
  // Both tests are needed: the pointer may be null, and calling an empty std::function would throw
  // std::bad_function_call.
  if (transfer && *transfer) (*transfer)(ctx);
}

void runMenu(ProgramContext& ctx, const Transfers& transfers) {
  for (;;) dispatch(ctx, chooseFromMenu(ctx), transfers);
}
