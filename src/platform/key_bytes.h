#ifndef PLATFORM_KEY_BYTES_H_
#define PLATFORM_KEY_BYTES_H_

#include <cstddef>
#include <string>

#include "platform/console.h"

/// The bytes read from the keyboard (a terminal, a pipe or a file) that are
/// not yet taken as keys, decoded as decodeKey() says.
class KeyBytes {
 public:
  /// How long the rest of an escape sequence may take once ESC [ or ESC O has
  /// arrived. A lone ESC never waits for it.
  static constexpr int kSequenceRestMs = 50;

  /// Adds `size` bytes after those waiting.
  void add(const char* data, size_t size) { bytes_.append(data, size); }
  bool empty() const { return bytes_.empty(); }
  /// True when a byte waits. With `dropLfAfterCr` (input whose lines end in
  /// CR LF), a LF right after a CR that ended a key is dropped first.
  bool waiting(bool dropLfAfterCr);
  /// Takes the key at the start (there is one: waiting() holds) into *key.
  /// False, taking nothing, while `more` is true and the key may still grow:
  /// then wait at most restMs() for more bytes and call again, with `more`
  /// telling whether any came.
  bool take(bool more, Key* key);
  /// How long to wait for the rest of the key that has begun: a lone ESC
  /// looks only at what has already come.
  int restMs() const { return bytes_.size() == 1 ? 0 : kSequenceRestMs; }

 private:
  std::string bytes_;
  bool afterCr_ = false;  ///< the last key taken was CR
};

#endif  // PLATFORM_KEY_BYTES_H_
