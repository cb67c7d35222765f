/*
 * Measures a hang-up from its first look to its latest, not to the present, so a single look never
 * counts as vanished.
 */
#include "platform/hang_up_watch.h"

void HangUpWatch::seen(double now, const std::string& reason) {
  if (!hungUp_) {
    hungUp_ = true;
    since_ = now;
    reason_ = reason;
  }
  lastSeen_ = now;
}

bool HangUpWatch::vanished(std::string* reason) const {
  if (!hungUp_ || lastSeen_ - since_ < kVanishSeconds) return false;
  if (reason != nullptr) *reason = reason_;
  return true;
}
