#ifndef TEXTXFER_RECEIVE_TEXT_FILE_H_
#define TEXTXFER_RECEIVE_TEXT_FILE_H_

#include <string>

struct ProgramContext;

/// Menu choice "4": copies a text file of the HP-71 into a new PC file, with
/// commands "2" and "3", showing each line and, on request, printing it.
/// Returns to the menu; ESC at a reply wait ends the program, and the PC file
/// then keeps every line received so far.
void receiveTextFile(ProgramContext& ctx);

/// The part of a received line that the printer shows, and the screen as
/// screenText(): up to, not including, its first ESC.
std::string displayCopy(const std::string& line);

#endif  // TEXTXFER_RECEIVE_TEXT_FILE_H_
