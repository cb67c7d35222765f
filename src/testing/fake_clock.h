#ifndef TESTING_FAKE_CLOCK_H_
#define TESTING_FAKE_CLOCK_H_

#include <functional>
#include <vector>

#include "platform/clock.h"

/// Clock test double: time stands still except when the program sleeps.
class FakeClock : public Clock {
 public:
  double monotonicSeconds() override { return monotonic; }
  void sleepFor(double seconds) override {
    sleeps.push_back(seconds);
    if (whileSleeping) whileSleeping();
    monotonic += seconds;
  }
  LocalTime now() override { return local; }

  double monotonic = 1000.0;
  LocalTime local;
  std::vector<double> sleeps;
  /// Called at each sleep, before the time moves on: what a test looks at
  /// while the program waits.
  std::function<void()> whileSleeping;
};

#endif  // TESTING_FAKE_CLOCK_H_
