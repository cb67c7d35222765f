#ifndef PLATFORM_CONSOLE_KEYS_H_
#define PLATFORM_CONSOLE_KEYS_H_

#include <cstddef>
#include <string>

#include "platform/console.h"

/// Turning keyboard bytes into keys and keys into a typed line, without any
/// input or output: the part of the console that every byte from the keyboard
/// passes through.

/// Decodes the key at the start of `bytes` (not empty) into *key and returns
/// how many bytes it takes.
///
/// A byte is a key, except that ESC followed by '[' or 'O' starts an escape
/// sequence (CSI with its parameters up to the final byte, ESC [ [ X of the
/// Linux console, or SS3), and the whole sequence is the one key "\0" + its
/// final byte. A byte that cannot belong to the sequence ends it early, before
/// that byte; the key is then "\0" + the second byte ('[' or 'O').
///
/// While `more` is true, more bytes may still join these: a lone ESC, or a
/// sequence without its final byte, returns 0 (nothing decided; call again
/// once more bytes have come, or with `more` false when none will). With
/// `more` false every start is decided: a lone ESC is ESC, and a sequence cut
/// short is one key as above.
size_t decodeKey(const std::string& bytes, bool more, Key* key);

/// Applies one key to the line being typed. Returns true when the key ends
/// the line (Enter, CR or LF). Otherwise a character key (code 32 and above)
/// is added to the line; BS and DEL take back the last character (a whole
/// UTF-8 sequence, or else one byte); every other key is passed over. What
/// the screen must show for it (the character, or "\b \b") is added to *echo.
bool editLine(std::string* line, const Key& key, std::string* echo);

#endif  // PLATFORM_CONSOLE_KEYS_H_
