#include "sim/byte_queue.h"

#include <gtest/gtest.h>

namespace {

// Interleaved appends and drops keep the bytes and their order, across the
// points where the queue moves its bytes down or empties.
TEST(ByteQueueTest, KeepsOrderThroughAppendsAndDrops) {
  struct Step {
    std::string append;
    size_t drop;
    std::string left;
  } steps[] = {
      {"ABCDEFGH", 0, "ABCDEFGH"},
      {"", 3, "DEFGH"},
      {"IJ", 4, "HIJ"},  // more than half gone: the next append moves down
      {"KL", 0, "HIJKL"},
      {"", 5, ""},  // all gone
      {"MN", 1, "N"},
      {"", 9, ""},  // dropping more than there is
      {"O", 0, "O"},
  };
  ByteQueue queue;
  for (const Step& step : steps) {
    queue.append(step.append);
    queue.drop(step.drop);
    EXPECT_EQ(step.left, std::string(queue.data(), queue.size())) << step.append;
    EXPECT_EQ(step.left.empty(), queue.empty());
  }
}

// A long stream drained a little at a time, as a slow reader takes it.
TEST(ByteQueueTest, DrainsALongStreamInSmallPieces) {
  std::string sent, got;
  ByteQueue queue;
  for (int i = 0; i < 20000; ++i) {
    std::string line = std::to_string(i) + "\r\n";
    sent += line;
    queue.append(line);
    size_t n = std::min<size_t>(queue.size(), 5);
    got.append(queue.data(), n);
    queue.drop(n);
  }
  got.append(queue.data(), queue.size());
  EXPECT_EQ(sent, got);
}

}  // namespace
