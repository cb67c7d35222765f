/*
 * Queues keyboard bytes and cuts keys off the front with decodeKey(), remembering a CR so that
 * waiting() can drop the LF after it.
 */
#include "platform/key_bytes.h"

#include "platform/console_keys.h"

bool KeyBytes::waiting(bool dropLfAfterCr) {
  if (dropLfAfterCr && afterCr_ && !bytes_.empty() && bytes_[0] == '\n') {
    bytes_.erase(0, 1);
    afterCr_ = false;
  }
  return !bytes_.empty();
}

bool KeyBytes::take(bool more, Key* key) {
  size_t length = decodeKey(bytes_, more, key);
  if (length == 0) return false;
  bytes_.erase(0, length);
  afterCr_ = *key == "\r";
  return true;
}
