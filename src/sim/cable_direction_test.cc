#include "sim/cable_direction.h"

#include <gtest/gtest.h>

namespace {

// 100 characters a second: each byte takes 10 ms on the line.
const double kRate = 100;

TEST(CableDirectionTest, BytesArriveOneAfterTheOther) {
  struct Case {
    const char* what;
    double now;
    size_t arrived;
  } cases[] = {
      {"nothing before the first byte is through", 10.0099, 0},
      {"first byte", 10.01, 1},
      {"second byte", 10.02, 2},
      {"just before the third", 10.0299, 2},
      {"all four", 10.04, 4},
      {"long after", 99.0, 4},
  };
  CableDirection line(kRate);
  line.put(10.0, "ABCD");
  for (const Case& c : cases) EXPECT_EQ(c.arrived, line.arrivedBy(c.now)) << c.what;
  EXPECT_DOUBLE_EQ(10.01, line.nextArrival());
}

TEST(CableDirectionTest, AnIdleLineSavesNothingUp) {
  CableDirection line(kRate);
  line.put(10.0, "A");
  EXPECT_DOUBLE_EQ(10.01, line.take(1));
  // Long idle, then a 16-byte prompt: still one byte each 10 ms.
  line.put(50.0, "FIRST POINT?\r\n\r\n");
  EXPECT_EQ(0u, line.arrivedBy(50.005));
  EXPECT_EQ(1u, line.arrivedBy(50.015));
  EXPECT_EQ(15u, line.arrivedBy(50.155));
  EXPECT_EQ(16u, line.arrivedBy(50.16));
}

TEST(CableDirectionTest, BytesPutWhileTheLineIsBusyQueueBehind) {
  CableDirection line(kRate);
  line.put(10.0, "AB");    // through at 10.02
  line.put(10.005, "CD");  // starts at 10.02, not at 10.005
  EXPECT_EQ(2u, line.arrivedBy(10.029));
  EXPECT_EQ(3u, line.arrivedBy(10.03));
  EXPECT_EQ(4u, line.arrivedBy(10.04));
  line.put(10.5, "E");  // the line was free again: starts at 10.5
  EXPECT_EQ(4u, line.arrivedBy(10.505));
  EXPECT_EQ(5u, line.arrivedBy(10.51));
}

TEST(CableDirectionTest, TakingBytesKeepsTheRestOnTime) {
  CableDirection line(kRate);
  line.put(10.0, "ABCDE");
  // Written late, at 10.035: three bytes were due; the fourth still arrives
  // at 10.04, not 10 ms after the write.
  ASSERT_EQ(3u, line.arrivedBy(10.035));
  EXPECT_DOUBLE_EQ(10.03, line.take(3));
  EXPECT_EQ("DE", std::string(line.data(), line.size()));
  EXPECT_DOUBLE_EQ(10.04, line.nextArrival());
  EXPECT_EQ(0u, line.arrivedBy(10.0399));
  EXPECT_EQ(2u, line.arrivedBy(10.05));
  line.take(2);
  EXPECT_TRUE(line.empty());
}

TEST(CableDirectionTest, WithoutARateEveryByteHasArrivedAtOnce) {
  CableDirection line(0);
  line.put(10.0, "ABCD");
  EXPECT_EQ(4u, line.arrivedBy(10.0));
  EXPECT_DOUBLE_EQ(10.0, line.take(4));
  line.put(10.0, "EF");
  EXPECT_EQ(2u, line.arrivedBy(10.0));
}

}  // namespace
