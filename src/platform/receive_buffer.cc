/*
 * Keeps unread characters behind a moving start index, so that a take need not shift the rest.
 */
#include "platform/receive_buffer.h"

void ReceiveBuffer::append(const char* data, size_t size) {
  // Characters already taken make room before the buffer grows.
  size_t held = received_.size();
  // Erasing moves the unread tail, so it waits until half is taken or the new data would not fit:
  // with 100 held and 50 taken, 50 move.
  if (head_ > 0 && (head_ >= held / 2 || held + size > received_.capacity())) {
    received_.erase(0, head_);
    head_ = 0;
  }
  received_.append(data, size);
}

std::string ReceiveBuffer::take(size_t max) {
  std::string out = received_.substr(head_, max);
  head_ += out.size();
  if (head_ == received_.size()) clear();
  return out;
}

void ReceiveBuffer::clear() {
  received_.clear();
  head_ = 0;
}
