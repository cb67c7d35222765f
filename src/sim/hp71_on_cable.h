#ifndef SIM_HP71_ON_CABLE_H_
#define SIM_HP71_ON_CABLE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "sim/bit_flips.h"
#include "sim/cable_direction.h"
#include "sim/hp71_simulator.h"
#include "sim/quiet_detector.h"

/// The simulated HP-71 at the end of a serial cable that carries
/// `charsPerSecond` characters a second each way (0 = no delay): what the PC
/// writes reaches the HP-71 byte by byte as the cable would deliver it, and
/// the replies reach the PC the same way. The caller moves the bytes between
/// this and the device and says what time it is; times are seconds on a
/// steady clock and never go back.
class Hp71OnCable {
 public:
  Hp71OnCable(Hp71Simulator& hp71, double charsPerSecond, const QuietDetector& quiet);

  /// Makes the cable flip bits: `toHp71` in what the PC sends, `toPc` in the
  /// replies; null = that direction carries its bytes unchanged. Both must
  /// outlive this.
  void flipBits(BitFlips* toHp71, BitFlips* toPc) {
    flipsToHp71_ = toHp71;
    flipsToPc_ = toPc;
  }
  /// A line for each bit flipped since the last call, with its direction.
  std::vector<std::string> takeFlipNotes();

  /// The PC has written `bytes`; they were read from the device at `now`.
  void fromPc(double now, const std::string& bytes);
  /// Hands the HP-71 every byte that has arrived by `now` and tells it when
  /// the PC has gone quiet; its replies go on the line to the PC.
  void advance(double now);

  /// While held, no line of the PC goes quiet: the far end has stopped
  /// reading (ReadStop), so the bytes that wait in the device are no pause
  /// of the PC's. Released at `now`, the quiet counts from `now`.
  void holdQuiet(bool held, double now);

  /// Reply bytes that have reached the PC's end by `now`: the first
  /// toPcDue(now) bytes at toPcData().
  size_t toPcDue(double now) const { return toPc_.arrivedBy(now); }
  const char* toPcData() const { return toPc_.data(); }
  /// The first `n` due bytes were written to the device at `now`.
  void sentToPc(double now, size_t n);
  /// True while reply bytes are on their way.
  bool replying() const { return !toPc_.empty(); }

  /// Seconds from `now` until advance() or toPcDue() has something new; 0
  /// when it has now, -1 when nothing will come without a byte from the PC.
  /// Reply bytes already due do not count: the caller waits for the device
  /// to take them.
  double timeLeft(double now) const;

 private:
  void collectReplies(double at);

  Hp71Simulator& hp71_;
  QuietDetector quiet_;
  CableDirection toHp71_;
  CableDirection toPc_;
  BitFlips* flipsToHp71_ = nullptr;
  BitFlips* flipsToPc_ = nullptr;
  std::vector<std::string> flipNotes_;
  bool quietHeld_ = false;
};

#endif  // SIM_HP71_ON_CABLE_H_
