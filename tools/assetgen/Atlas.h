#pragma once
// A tile set's sprite atlas: every picture packed into one page per level, with a JSON index
// of regions (full-size pixels, top-left origin) and pivots (fractions of the region, y up). The levels are the same
// atlas at full, half and quarter size, so the game can pick the one nearest to the size it draws tiles at.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "Image.h"
#include "TileGeometry.h"

namespace AssetGen {

constexpr int LevelCount = static_cast<int>(sizeof(LevelDivisors) / sizeof(LevelDivisors[0]));
constexpr int AtlasWidth = 2048;  // full-size level; the others are divided by their divisor
constexpr int AtlasPadding = 8;

// One picture drawn once per level, each at full-size resolution (the level drawings differ
// in line weight only). All three have one size, a multiple of LevelAlign.
struct AtlasSprite {
  std::string name;
  std::array<Image, LevelCount> levels;
  float pivotX = 0.0f, pivotY = 0.0f;  // canvas pixels of the point placed at the tile's centre
};

class Atlas {
 public:
  // The density the index names: pixels of the full-size level per unit of what shows it.
  explicit Atlas(float pixelsPerUnit = PixelsPerUnit) : pixelsPerUnit_(pixelsPerUnit) {}
  void Add(AtlasSprite sprite);
  bool Has(const std::string& name) const;
  // Writes folder/atlas.json and folder/atlas-1.png, atlas-2.png, atlas-4.png.
  // Throws std::runtime_error when a sprite has no visible pixel or sizes do not divide.
  void Write(const std::filesystem::path& folder) const;

 private:
  float pixelsPerUnit_;
  std::vector<AtlasSprite> sprites_;
};

}  // namespace AssetGen
