#ifndef BASE_SCREEN_TEXT_H_
#define BASE_SCREEN_TEXT_H_

#include <string>

/// Text from the cable as the screen may show it: nothing in it can move the
/// cursor, change the terminal or make the terminal answer on the keyboard.
/// Control characters 0 to 31 become a caret and a letter ("^[" for ESC, "^@"
/// for NUL), DEL becomes "^?", and the 8-bit controls 128 to 159 become their
/// code in angle brackets ("<9B>"), as `less` shows them. TAB stays (it only
/// moves to the next column stop), and so do the printable 8-bit characters of
/// the HP-71 (160 to 255). Files always get the bytes as received.
std::string screenText(const std::string& bytes);

#endif  // BASE_SCREEN_TEXT_H_
