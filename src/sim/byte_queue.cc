/*
 * Queues bytes in one string: drop only advances front_, and append or a full drain reclaims the
 * space.
 */
#include "sim/byte_queue.h"

void ByteQueue::append(const std::string& bytes) {
  if (front_ > 0 && front_ >= buffer_.size() / 2) {
    buffer_.erase(0, front_);
    front_ = 0;
  }
  buffer_ += bytes;
}

void ByteQueue::drop(size_t n) {
  front_ += n < size() ? n : size();
  if (front_ == buffer_.size()) {
    buffer_.clear();
    front_ = 0;
  }
}
