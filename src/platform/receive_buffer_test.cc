#include "platform/receive_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReceiveBufferTest, GivesCharactersOldestFirstAcrossAppendsAndTakes) {
  ReceiveBuffer b;
  b.append("12,", 3);
  b.append("34\r\n", 4);
  EXPECT_EQ(b.waiting(), 7u);
  EXPECT_EQ(b.take(2), "12");
  b.append("5", 1);
  EXPECT_EQ(b.take(100), ",34\r\n5");
  EXPECT_EQ(b.waiting(), 0u);
  EXPECT_EQ(b.take(4), "");
}

TEST(ReceiveBufferTest, HasRoomUntilReadAheadWaitsUnread) {
  ReceiveBuffer b;
  std::string block(ReceiveBuffer::kReadAhead - 1, 'x');
  b.append(block.data(), block.size());
  EXPECT_TRUE(b.hasRoom());
  b.append("y", 1);
  EXPECT_FALSE(b.hasRoom());
  b.take(1);
  EXPECT_TRUE(b.hasRoom());
}

TEST(ReceiveBufferTest, TakenCharactersMakeRoomSoTheBufferDoesNotGrowWithoutEnd) {
  // A far end that keeps sending while the program takes a little less each
  // time: what is held never grows past read-ahead, nor may the buffer.
  ReceiveBuffer b;
  std::string chunk(4096, 'z');
  for (int i = 0; i < 2000; ++i) {
    while (b.hasRoom()) b.append(chunk.data(), chunk.size());
    EXPECT_EQ(b.take(chunk.size() - 1).size(), chunk.size() - 1);
    ASSERT_LE(b.capacity(), 2 * (ReceiveBuffer::kReadAhead + chunk.size()));
  }
}

TEST(ReceiveBufferTest, ClearDropsWhatWaits) {
  ReceiveBuffer b;
  b.append("abc", 3);
  b.take(1);
  b.clear();
  EXPECT_EQ(b.waiting(), 0u);
  b.append("d", 1);
  EXPECT_EQ(b.take(5), "d");
}

}  // namespace
