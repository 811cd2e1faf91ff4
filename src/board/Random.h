#pragma once
// The board code's pseudo-random source. One per thread, so the dealer and the creator's
// workers each see exactly single-threaded behaviour; seedable for repeatable runs.

#include <cstdint>

namespace Mahjong {

class Random {
 public:
  Random();  // seeded from the clock and the thread
  explicit Random(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);
  // Uniform integer in 0 .. n-1; 0 when n is 0 or 1 (no number is drawn then).
  int Next(int n);
  // Uniform integer in from .. to-1; from when to <= from + 1.
  int Next(int from, int to) { return from + Next(to - from); }
  // Uniform float in [0, 1).
  float NextFloat();
  // How many numbers have been drawn since the last Seed (tests use it).
  uint64_t Draws() const { return draws_; }

 private:
  uint64_t NextU64();
  uint64_t s_[4] = {};
  uint64_t draws_ = 0;
};

}  // namespace Mahjong
