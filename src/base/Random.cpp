/*
 * Seeds the generators and keeps one per thread, so drawing through Utils::Rand needs no lock. A
 * default-built one mixes both clocks, the thread id and a shared counter into its seed.
 */
#include "base/Random.h"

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
  // SplitMix64 advances state at each call and maps distinct states to distinct values, so even
  // seed 0 cannot leave all four words zero, where xoshiro would stick.
  for (auto& s : s_) s = SplitMix64(state);
  draws_ = 0;
}

Random& Utils::Rand() {
  thread_local Random random;
  return random;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, never 1.
float Random::NextFloat() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

}  // namespace Mahjong
