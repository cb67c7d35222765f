#ifndef SIM_BIT_FLIPS_H_
#define SIM_BIT_FLIPS_H_

#include <cstdint>
#include <string>
#include <vector>

/// Where a direction of the cable flips bits: at a rate, or at given byte
/// positions, or neither.
struct FlipPlan {
  /// The chance that a byte has one bit flipped, 0 to 1; 0 = by rate never.
  double rate = 0;
  /// Byte positions counted from 1 since the cable came up, in increasing
  /// order; the byte there has one bit flipped.
  std::vector<uint64_t> positions;

  bool any() const { return rate > 0 || !positions.empty(); }
};

/// Reads a plan: "rate:R" (R from 0 to 1, as a decimal fraction) or a list
/// of byte positions "P,P,..." (each from 1). False on anything else.
bool parseFlipPlan(const std::string& text, FlipPlan* plan);

/// Flips bits in the bytes of one direction of the cable as its plan says.
/// Which bit of a byte flips, and which bytes the rate hits, follow from the
/// seed alone, so a run with the same seed and the same bytes flips the same
/// bits on every machine.
class BitFlips {
 public:
  BitFlips(FlipPlan plan, uint64_t seed);

  /// The next bytes of this direction; flips their bits where the plan
  /// says and tells each flip in *told (one line each), when given.
  void apply(std::string* bytes, std::vector<std::string>* told = nullptr);

  /// Bytes that went through apply() so far.
  uint64_t bytesSeen() const { return seen_; }

 private:
  uint64_t next();

  FlipPlan plan_;
  uint64_t state_;
  uint64_t seen_ = 0;
  size_t nextPosition_ = 0;  ///< the first of plan_.positions not yet reached
};

#endif  // SIM_BIT_FLIPS_H_
