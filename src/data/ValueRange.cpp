/*
 * Brings integers into bounds with std::clamp, which needs low to be no greater than high.
 */
#include "data/ValueRange.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "base/Log.h"

namespace Mahjong::DataUtils {

int InRange(int value, int low, int high, std::string_view source, std::string_view field) {
  const int kept = std::clamp(value, low, high);
  if (kept != value) ErrorLog(fmt::format("{}: {} {} is out of range, read as {}", source, field, value, kept));
  return kept;
}

// One operand is widened first, so the sum is made in 64 bits: 2147483647 + 1 gives 2147483648,
// then held at 2147483647.
int SaturatingAdd(int a, int b) { return SaturatingInt(std::int64_t(a) + b); }

int SaturatingInt(std::int64_t value) {
  return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace Mahjong::DataUtils
