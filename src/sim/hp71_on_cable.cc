/*
 * Joins the simulated HP-71 to the PC through two timed directions of a cable. Bytes from the PC
 * wait on one line, reach the simulator one text line at a time once they have arrived, and its
 * replies enter the other line at that same moment. Flips are applied before bytes enter a line,
 * so they change no timing. A line gone quiet also drives the simulator, and the caller can ask
 * how long it may wait before something is due.
 */
#include "sim/hp71_on_cable.h"

#include <algorithm>
#include <cstring>

namespace {

/// The sooner of two waits, where -1 is none.
double sooner(double a, double b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

// A time already past gives 0, because a negative result would read as no wait.
double until(double at, double now) { return at > now ? at - now : 0; }

}  // namespace

Hp71OnCable::Hp71OnCable(Hp71Simulator& hp71, double charsPerSecond, const QuietDetector& quiet)
    : hp71_(hp71), quiet_(quiet), toHp71_(charsPerSecond), toPc_(charsPerSecond) {}

void Hp71OnCable::fromPc(double now, const std::string& bytes) {
  if (!flipsToHp71_) {
    toHp71_.put(now, bytes);
    return;
  }
  std::string flipped = bytes;
  std::vector<std::string> told;
  flipsToHp71_->apply(&flipped, &told);
  for (const std::string& line : told) flipNotes_.push_back("to the HP-71: " + line);
  toHp71_.put(now, flipped);
}

std::vector<std::string> Hp71OnCable::takeFlipNotes() {
  std::vector<std::string> notes;
  notes.swap(flipNotes_);
  return notes;
}

void Hp71OnCable::advance(double now) {
  // Each line the PC sends is answered the moment its last byte arrives, so
  // the arrived bytes go in one line at a time.
  for (size_t arrived = toHp71_.arrivedBy(now); arrived > 0;) {
    const char* bytes = toHp71_.data();
    const void* lf = memchr(bytes, '\n', arrived);
    size_t n = lf ? static_cast<const char*>(lf) - bytes + 1 : arrived;
    std::string piece(bytes, n);
    // The reply starts when the piece's last byte arrived, not when this call came, so a late call
    // does not slow the line.
    double at = toHp71_.take(n);
    arrived -= n;
    quiet_.byteReceived(at);
    hp71_.receive(piece);
    collectReplies(at);
  }
  // A line still on its way has not gone quiet.
  if (!toHp71_.empty() || quietHeld_) return;
  switch (quiet_.due(now, hp71_.dataLineOpen(), hp71_.expectsDataLine())) {
    case QuietDetector::kQuiet:
      hp71_.lineQuiet();
      break;
    case QuietDetector::kEmptyLine:
      hp71_.receive("");
      hp71_.lineQuiet();
      break;
    case QuietDetector::kNothing:
      break;
  }
  collectReplies(now);
}

void Hp71OnCable::holdQuiet(bool held, double now) {
  // The time held does not count as quiet: the wait starts anew at the release.
  if (quietHeld_ && !held) quiet_.byteReceived(now);
  quietHeld_ = held;
}

void Hp71OnCable::collectReplies(double at) {
  if (!hp71_.hasOutput()) return;
  std::string bytes = hp71_.takeOutput();
  if (flipsToPc_) {
    std::vector<std::string> told;
    flipsToPc_->apply(&bytes, &told);
    for (const std::string& line : told) flipNotes_.push_back("to the PC: " + line);
  }
  toPc_.put(at, bytes);
}

void Hp71OnCable::sentToPc(double now, size_t n) {
  toPc_.take(n);
  // Told only once no reply bytes are left on the line.
  if (toPc_.empty()) quiet_.replySent(now);
}

double Hp71OnCable::timeLeft(double now) const {
  double wait = -1;
  // As in advance(), bytes on their way to the HP-71 come before the quiet wait.
  if (!toHp71_.empty())
    wait = until(toHp71_.nextArrival(), now);
  else if (!quietHeld_)
    wait = quiet_.timeLeft(now, hp71_.dataLineOpen(), hp71_.expectsDataLine());
  if (!toPc_.empty() && toPcDue(now) == 0) wait = sooner(wait, until(toPc_.nextArrival(), now));
  return wait;
}
