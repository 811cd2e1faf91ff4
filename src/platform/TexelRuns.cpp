#include "platform/TexelRuns.h"

#include <algorithm>

namespace Platform {
namespace {

// Shorter clear or opaque runs cost more to start than blending them with their neighbours does.
constexpr int kMinRun = 32;

TexelRuns::Kind KindOf(std::uint32_t texel) {
  const std::uint32_t a = texel >> 24;
  return a == 0 ? TexelRuns::kClear : a == 255 ? TexelRuns::kOpaque : TexelRuns::kMixed;
}

}  // namespace

TexelRuns::TexelRuns(const std::uint32_t* texels, int width, int height, int pitch) {
  if (!texels || width <= 0 || height <= 0 || width > 65535) return;
  starts_.reserve(static_cast<std::size_t>(height));
  cores_.assign(static_cast<std::size_t>(height) * 2, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    starts_.push_back(static_cast<std::uint32_t>(runs_.size()));
    int best = 0;
    for (int x = 0; x < width;) {
      const Kind kind = KindOf(row[x]);
      int end = x + 1;
      while (end < width && KindOf(row[end]) == kind) ++end;
      if (kind == kOpaque && end - x > best) {
        best = end - x;
        cores_[2 * static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(x);
        cores_[2 * static_cast<std::size_t>(y) + 1] = static_cast<std::uint16_t>(end);
      }
      // A short clear or opaque run joins the mixed ones beside it.
      const Kind as = end - x < kMinRun ? kMixed : kind;
      if (runs_.size() > starts_.back() && runs_.back().kind == as)
        runs_.back().end = static_cast<std::uint16_t>(end);
      else
        runs_.push_back({static_cast<std::uint16_t>(end), as});
      x = end;
    }
  }
}

}  // namespace Platform
