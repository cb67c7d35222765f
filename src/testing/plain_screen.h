#ifndef TESTING_PLAIN_SCREEN_H_
#define TESTING_PLAIN_SCREEN_H_

#include <string>

/// The text a terminal's output shows, for comparing what a program under
/// wine writes (its console redraws with sequences of its own, hides and
/// shows the cursor around each write and ends lines with CR CR LF) with
/// what the Linux program writes: escape sequences (CSI, OSC, and ESC with
/// one more byte) are left out, except that a cursor forward ESC [ n C
/// counts as n blanks (wine writes a trailing blank that way); CR and BEL
/// are left out. Everything else stays as it is, LF included.
std::string plainScreen(const std::string& output);

#endif  // TESTING_PLAIN_SCREEN_H_
