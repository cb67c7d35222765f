#include "sim/quiet_detector.h"

#include <gtest/gtest.h>

namespace {

TEST(QuietDetectorTest, DataLineEndsWhenBytesStop) {
  QuietDetector quiet(0.03, 0.5);
  quiet.replySent(10.0);
  quiet.byteReceived(10.1);
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(10.12, true, true));
  EXPECT_NEAR(0.01, quiet.timeLeft(10.12, true, true), 1e-9);
  quiet.byteReceived(10.12);
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(10.14, true, true));
  EXPECT_EQ(QuietDetector::kQuiet, quiet.due(10.15, true, true));
  // No empty data line follows until a reply has left again.
  EXPECT_EQ(-1, quiet.timeLeft(11.0, false, true));
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(11.0, false, true));
}

TEST(QuietDetectorTest, NoByteAfterAReplyIsAnEmptyDataLine) {
  QuietDetector quiet(0.03, 0.5);
  quiet.replySent(10.0);
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(10.4, false, true));
  EXPECT_EQ(QuietDetector::kEmptyLine, quiet.due(10.5, false, true));
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(10.6, false, true));
  quiet.replySent(10.7);
  EXPECT_EQ(QuietDetector::kEmptyLine, quiet.due(11.2, false, true));
}

TEST(QuietDetectorTest, AReplyTheLineHasAnsweredSinceCountsNoMore) {
  // The name's reply left long before the size came; the size's own reply
  // is not out yet when the data lines begin.
  QuietDetector quiet(0.03, 0.5);
  quiet.replySent(10.0);
  quiet.byteReceived(12.0);
  EXPECT_EQ(-1, quiet.timeLeft(12.0, false, true));
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(12.0, false, true));
  quiet.replySent(12.01);
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(12.4, false, true));
  EXPECT_EQ(QuietDetector::kEmptyLine, quiet.due(12.51, false, true));
}

TEST(QuietDetectorTest, NothingIsDueOutsideDataLines) {
  QuietDetector quiet(0.03, 0.5);
  quiet.replySent(10.0);
  EXPECT_EQ(-1, quiet.timeLeft(20.0, false, false));
  EXPECT_EQ(QuietDetector::kNothing, quiet.due(20.0, false, false));
}

}  // namespace
