#pragma once
// For each row of a picture, its texels in runs of one alpha class, left to right: clear (alpha 0),
// opaque (alpha 1) or mixed (anything, short clear and opaque runs included), so the raster
// skips, copies or blends a whole run at once. Also each row's longest run of opaque texels,
// which hides whatever lies under it.

#include <cstdint>
#include <vector>

namespace Platform {

class TexelRuns {
 public:
  enum Kind : std::uint8_t { kClear, kMixed, kOpaque };
  struct Run {
    std::uint16_t end;  // the column past the run's last texel
    Kind kind;
  };
  TexelRuns() = default;
  // Rows of width texels, pitch texels apart; nothing for a width past 65535.
  TexelRuns(const std::uint32_t* texels, int width, int height, int pitch);

  bool Empty() const { return starts_.empty(); }
  // Row y's runs; the last one ends at the width.
  const Run* Row(int y) const { return runs_.data() + starts_[static_cast<std::size_t>(y)]; }
  // For each row, the first of its runs in Base(), and the begin and end columns of its longest
  // opaque run (equal when there is none); for the raster's ops, which keep raw pointers.
  const std::uint32_t* Starts() const { return starts_.data(); }
  const Run* Base() const { return runs_.data(); }
  const std::uint16_t* Cores() const { return cores_.data(); }

 private:
  std::vector<std::uint32_t> starts_;
  std::vector<Run> runs_;
  std::vector<std::uint16_t> cores_;  // two a row
};

}  // namespace Platform
