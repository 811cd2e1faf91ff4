#pragma once
// The colour emoji the art uses (animals, power-up signs), rendered once from the system's
// colour emoji font, and the drawing of one of them onto a tile.

#include <map>
#include <string>

#include "Fonts.h"
#include "TileGeometry.h"

namespace AssetGen {

class EmojiArt {
 public:
  // Renders every emoji the art uses; the font is not touched afterwards.
  explicit EmojiArt(Fonts& fonts);
  // By name: "panda", "rabbit", "monkey", "lizard", "lion", "dodo", "elephant", "penguin",
  // "beaver", "lightning", "compass", "hourglass", "snowflake".
  const Image& Get(const std::string& name) const;

 private:
  std::map<std::string, Image> images_;
};

// Draws icon fitted into area (keeping its shape), over a dark outline that keeps it apart
// from any background at small sizes.
void PlaceIcon(Image& dst, const Image& icon, const RectF& area, const Detail& detail, float outlineAlpha = 0.8f);

}  // namespace AssetGen
