/*
 * Feeds KeyBytes in pieces and checks how waiting(), take() and restMs() work together around a CR
 * LF pair and an escape sequence.
 */
#include "platform/key_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void add(KeyBytes* k, const std::string& bytes) { k->add(bytes.data(), bytes.size()); }

TEST(KeyBytesTest, DropsTheLfAfterACrKeyOnlyWhenAsked) {
  for (bool drop : {true, false}) {
    KeyBytes k;
    add(&k, "\r\nA");
    Key key;
    ASSERT_TRUE(k.waiting(drop));
    ASSERT_TRUE(k.take(true, &key));
    EXPECT_EQ(key, "\r");
    // With `drop` set, this call itself removes the LF, which leaves 'A' as the next key; without
    // it the LF stays and is taken.
    ASSERT_TRUE(k.waiting(drop));
    ASSERT_TRUE(k.take(true, &key));
    EXPECT_EQ(key, drop ? "A" : "\n") << drop;
  }
}

TEST(KeyBytesTest, OnlyTheLfRightAfterTheCrIsDropped) {
  KeyBytes k;
  add(&k, "\r");
  Key key;
  ASSERT_TRUE(k.take(true, &key));
  EXPECT_FALSE(k.waiting(true));  // the LF has not come yet: nothing waits
  // The CR is remembered although the queue has run empty, so the first of these two LFs is
  // dropped.
  add(&k, "\n\n");
  ASSERT_TRUE(k.waiting(true));
  ASSERT_TRUE(k.take(true, &key));
  EXPECT_EQ(key, "\n");  // a second LF is a key of its own
  EXPECT_TRUE(k.empty());
}

TEST(KeyBytesTest, AnEscapeSequenceWaitsForItsRestAndALoneEscDoesNot) {
  KeyBytes k;
  Key key;
  add(&k, "\x1b");
  EXPECT_EQ(k.restMs(), 0);
  // A refused take() leaves the ESC in the queue, where the '[' added next joins it.
  EXPECT_FALSE(k.take(true, &key));
  add(&k, "[");
  EXPECT_EQ(k.restMs(), KeyBytes::kSequenceRestMs);
  EXPECT_FALSE(k.take(true, &key));
  add(&k, "A");
  ASSERT_TRUE(k.take(true, &key));
  EXPECT_EQ(key, std::string("\0A", 2));
  add(&k, "\x1b");
  ASSERT_TRUE(k.take(false, &key));  // no more will come: ESC is ESC
  EXPECT_EQ(key, "\x1b");
}

}  // namespace
