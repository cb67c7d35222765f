// The console's key reader and line editor over arbitrary keyboard bytes,
// arriving in pieces of arbitrary size: the keys must be the same as when
// all the bytes are there at once, every byte must be used exactly once, and
// a typed line holds only character keys.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_keys.h"

namespace {

/// The keys of `bytes`, handed over `piece` bytes at a time.
std::vector<Key> decodeInPieces(const std::string& bytes, size_t piece) {
  std::vector<Key> keys;
  std::string waiting;
  size_t given = 0;
  size_t used = 0;
  for (;;) {
    bool more = given < bytes.size();
    if (waiting.empty()) {
      if (!more) break;
      waiting += bytes.substr(given, piece);
      given += waiting.size();
      continue;
    }
    Key key;
    size_t length = decodeKey(waiting, more, &key);
    if (length > waiting.size()) __builtin_trap();
    if (length == 0) {
      if (!more) __builtin_trap();  // nothing more will come: it must decide
      std::string next = bytes.substr(given, piece);
      waiting += next;
      given += next.size();
      continue;
    }
    if (key.size() == 1) {
      if (length != 1 || key[0] != waiting[0]) __builtin_trap();
    } else if (key.size() == 2) {
      if (key[0] != '\0' || waiting[0] != kEsc || length < 2) __builtin_trap();
    } else {
      __builtin_trap();
    }
    keys.push_back(key);
    waiting.erase(0, length);
    used += length;
  }
  if (used != bytes.size()) __builtin_trap();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t piece = data[0] % 8 + 1;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<Key> keys = decodeInPieces(bytes, piece);
  if (keys != decodeInPieces(bytes, bytes.size() + 1)) __builtin_trap();

  std::string line;
  std::string echo;
  size_t added = 0;
  for (const Key& key : keys) {
    size_t before = line.size();
    size_t echoed = echo.size();
    if (editLine(&line, key, &echo)) {
      line.clear();
      added = 0;
      continue;
    }
    if (line.size() > before) ++added;
    if (line.size() > added) __builtin_trap();  // each character key adds one byte
    std::string shown = echo.substr(echoed);
    if (line.size() < before && shown != "\b \b") __builtin_trap();
    if (line.size() > before && shown != key) __builtin_trap();
    if (line.size() == before && !shown.empty()) __builtin_trap();
    for (char c : line)
      if (static_cast<unsigned char>(c) < 32) __builtin_trap();
  }
  return 0;
}
