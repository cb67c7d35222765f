#ifndef SIM_BYTE_QUEUE_H_
#define SIM_BYTE_QUEUE_H_

#include <cstddef>
#include <string>

/// Bytes waiting to go, first in first out. Appending and dropping from the
/// front cost time in proportion to the bytes they move, however long the
/// queue grows: the front is an offset, and the bytes behind it are moved
/// down only once they fill at least half of the buffer.
class ByteQueue {
 public:
  void append(const std::string& bytes);
  /// The waiting bytes, size() of them.
  const char* data() const { return buffer_.data() + front_; }
  size_t size() const { return buffer_.size() - front_; }
  bool empty() const { return size() == 0; }
  /// Removes the first `n` waiting bytes (at most size()).
  void drop(size_t n);

 private:
  std::string buffer_;
  size_t front_ = 0;  ///< bytes of buffer_ already gone
};

#endif  // SIM_BYTE_QUEUE_H_
