/*
 * Queues reply lines for take(), testing the faults in a fixed order: silence, cut, garbage,
 * missing line end.
 */
#include "sim/zeb_output.h"

void ZebOutput::sendLine(const std::string& text) {
  ++lines_;
  lastWhole_ = false;
  if (faults_.silentAfter >= 0 && lines_ > faults_.silentAfter) silent_ = true;
  if (silent_) return;
  if (lines_ == faults_.cutLine) {
    // Rounds the half up: "ABC" gives (3 + 1) / 2 = 2 characters.
    bytes_ += text.substr(0, (text.size() + 1) / 2);
    silent_ = true;
    return;
  }
  if (lines_ == faults_.garbageLine) {
    bytes_.append(kGarbage, kGarbageSize);
    bytes_ += "\r\n";
    lastWhole_ = true;
    return;
  }
  bytes_ += text;
  if (lines_ == faults_.noLineEnd) return;
  bytes_ += "\r\n";
  lastWhole_ = true;
}

std::string ZebOutput::take() {
  std::string out;
  out.swap(bytes_);
  return out;
}
