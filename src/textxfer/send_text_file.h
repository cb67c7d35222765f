#ifndef TEXTXFER_SEND_TEXT_FILE_H_
#define TEXTXFER_SEND_TEXT_FILE_H_

struct ProgramContext;

/// Menu choice "3": copies a PC text file, line by line, into a text file on
/// the HP-71 with command "8". Returns to the menu; ESC at a reply wait ends
/// the program.
void sendTextFile(ProgramContext& ctx);

#endif  // TEXTXFER_SEND_TEXT_FILE_H_
