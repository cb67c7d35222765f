#ifndef PLATFORM_RECEIVE_BUFFER_H_
#define PLATFORM_RECEIVE_BUFFER_H_

#include <cstddef>
#include <string>

/// The characters a serial port has received and the program has not taken
/// yet, oldest first. Taken characters make room before the buffer grows, so
/// its capacity stays at about twice the most that ever waits unread.
class ReceiveBuffer {
 public:
  /// How many received characters may wait unread before the port stops
  /// reading the device: 512 KB, half an hour of the HP-71's 2400 bit/s and
  /// less than a tenth of a second of a full-speed pseudo-terminal, so that
  /// what a kill finds read but not yet stored stays small.
  static constexpr size_t kReadAhead = 512 * 1024;

  /// How many characters wait unread.
  size_t waiting() const { return received_.size() - head_; }
  /// True while fewer than kReadAhead characters wait: the device may be read.
  bool hasRoom() const { return waiting() < kReadAhead; }
  /// Adds `size` received characters after those waiting.
  void append(const char* data, size_t size);
  /// Takes up to `max` of the oldest waiting characters.
  std::string take(size_t max);
  /// Drops everything (the port opens or closes).
  void clear();
  /// How many bytes the buffer has room for.
  size_t capacity() const { return received_.capacity(); }

 private:
  std::string received_;  ///< received characters from `head_` on
  size_t head_ = 0;
};

#endif  // PLATFORM_RECEIVE_BUFFER_H_
