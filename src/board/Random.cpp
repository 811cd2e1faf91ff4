/*
 * Draws pseudo-random numbers from four 64-bit words of state that every draw changes. Seeding
 * stretches one value over those words and zeroes the draw count, so equal seeds give equal
 * sequences. A bounded integer may cost several draws, a float takes one.
 */
#include "board/Random.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace Mahjong {

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1 to 63: a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random() {
  // Two generators made in the same tick on the same thread still differ through the counter.
  static std::atomic<uint64_t> counter{0};
  uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  uint64_t wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  uint64_t n = counter.fetch_add(1, std::memory_order_relaxed);
  Seed(now ^ Rotl(wall, 17) ^ Rotl(thread, 31) ^ (n * 0xD1B54A32D192ED03ull));
}

void Random::Seed(uint64_t seed) {
  uint64_t state = seed;
  // Distinct outputs keep the state from being all zero, where the generator would stick.
  for (auto& s : s_) s = SplitMix64(state);
  draws_ = 0;
}

// xoshiro256**
uint64_t Random::NextU64() {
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

int Random::Next(int n) {
  if (n <= 1) return 0;
  // Lemire's multiply-and-reject: uniform below n without a modulo bias.
  const uint32_t range = static_cast<uint32_t>(n);
  uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(NextU64() >> 32)) * range;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < range) {
    // This is 2^32 mod n: for n = 6 it is 4, so low halves 0 to 3 are redrawn.
    const uint32_t threshold = static_cast<uint32_t>(-range) % range;
    while (low < threshold) {
      m = static_cast<uint64_t>(static_cast<uint32_t>(NextU64() >> 32)) * range;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(m >> 32);
}

// The top 24 bits fit a float exactly, so the largest result, 16777215/16777216, cannot round up
// to 1.
float Random::NextFloat() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

}  // namespace Mahjong
