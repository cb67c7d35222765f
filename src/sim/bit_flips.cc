/*
 * Turns the text of a flip plan into a checked FlipPlan and then damages a byte stream by it.
 * Parsing refuses a malformed text before a number conversion could throw, and hands over
 * positions in increasing order without repeats. Flipping walks these positions with one index
 * that only moves forward, next to a running byte count, so a stream may come in pieces of any
 * size but must come in order.
 */
#include "sim/bit_flips.h"

#include <algorithm>

namespace {

bool digits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// A decimal fraction "0.001", "1", ".5" from 0 to 1.
bool fraction(const std::string& text, double* out) {
  size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string part = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.empty() && part.empty()) return false;
  // With a point, digits must follow it: ".5" passes with an empty whole part, "1." does not.
  if ((!whole.empty() && !digits(whole)) || (point != std::string::npos && !digits(part)))
    return false;
  // The limit on the whole part keeps std::stod within its range.
  if (whole.size() > 9 || part.size() > 18) return false;
  double value = whole.empty() ? 0 : std::stod(whole);
  double scale = 0.1;
  for (char c : part) {
    value += (c - '0') * scale;
    scale /= 10;
  }
  if (value > 1) return false;
  *out = value;
  return true;
}

}  // namespace

bool parseFlipPlan(const std::string& text, FlipPlan* plan) {
  FlipPlan read;
  if (text.rfind("rate:", 0) == 0) {
    if (!fraction(text.substr(5), &read.rate)) return false;
    *plan = read;
    return true;
  }
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Eighteen digits fit in 64 bits, so std::stoull cannot throw. An empty item, as after the
    // comma in "7,", ends here too.
    if (!digits(item) || item.size() > 18) return false;
    uint64_t position = std::stoull(item);
    if (position == 0) return false;
    read.positions.push_back(position);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::sort(read.positions.begin(), read.positions.end());
  read.positions.erase(std::unique(read.positions.begin(), read.positions.end()),
                       read.positions.end());
  *plan = read;
  return true;
}

BitFlips::BitFlips(FlipPlan plan, uint64_t seed) : plan_(std::move(plan)), state_(seed) {}

uint64_t BitFlips::next() {
  // splitmix64: the same numbers from the same seed with any compiler.
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

void BitFlips::apply(std::string* bytes, std::vector<std::string>* told) {
  for (char& c : *bytes) {
    uint64_t position = ++seen_;
    bool flip = false;
    // A hit leaves the index in place, so the next byte steps past it: with positions 3 and 5,
    // byte 4 moves on to 5.
    while (nextPosition_ < plan_.positions.size() && plan_.positions[nextPosition_] < position)
      ++nextPosition_;
    if (nextPosition_ < plan_.positions.size() && plan_.positions[nextPosition_] == position)
      flip = true;
    // A rate draws for every byte, so that positions do not shift its hits.
    if (plan_.rate > 0 && static_cast<double>(next() >> 11) * 0x1.0p-53 < plan_.rate) flip = true;
    if (!flip) continue;
    int bit = static_cast<int>(next() % 8);
    // Unsigned, so that the note shows 0 to 255: the character "1" is 49, and flipping its bit 0
    // gives 48.
    unsigned char before = static_cast<unsigned char>(c);
    c = static_cast<char>(before ^ (1u << bit));
    if (told)
      told->push_back("flipped bit " + std::to_string(bit) + " of byte " +
                      std::to_string(position) + ": " + std::to_string(before) + " became " +
                      std::to_string(static_cast<unsigned char>(c)));
  }
}
