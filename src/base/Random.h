#pragma once
// The program's pseudo-random source. One per thread, so the dealer and the creator's
// workers each see exactly single-threaded behaviour; seedable for repeatable runs.

#include <cstdint>

namespace Mahjong {

class Random {
 public:
  Random();  // seeded from the clock and the thread
  explicit Random(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);
  // Uniform integer in 0 .. n-1; 0 when n is 0 or 1 (no number is drawn then).
  // Inline: the list shuffle draws once per element of every trial step.
  int Next(int n) {
    if (n <= 1) return 0;
    // Lemire's multiply-and-reject: uniform below n without a modulo bias; the rejection
    // branch is taken with a chance below n / 2^32.
    const uint32_t range = static_cast<uint32_t>(n);
    uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(NextU64() >> 32)) * range;
    if (static_cast<uint32_t>(m) < range) [[unlikely]] {
      const uint32_t threshold = static_cast<uint32_t>(-range) % range;
      while (static_cast<uint32_t>(m) < threshold)
        m = static_cast<uint64_t>(static_cast<uint32_t>(NextU64() >> 32)) * range;
    }
    return static_cast<int>(m >> 32);
  }
  // Uniform integer in from .. to-1; from when to <= from + 1.
  int Next(int from, int to) { return from + Next(to - from); }
  // Uniform float in [0, 1).
  float NextFloat();
  // How many numbers have been drawn since the last Seed (tests use it).
  uint64_t Draws() const { return draws_; }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // xoshiro256**
  uint64_t NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    ++draws_;
    return result;
  }
  uint64_t s_[4] = {};
  uint64_t draws_ = 0;
};

namespace Utils {
// The calling thread's random source (created on first use with a time-based seed).
Random& Rand();
}  // namespace Utils

}  // namespace Mahjong
