#pragma once
// The looks of the blockers, drawn over a tile: the cover of a hidden face, the ice of a
// frozen tile, the wrap bands side by side and the back of a face-down flip tile.

#include "Emoji.h"
#include "TileStyle.h"

namespace AssetGen {

enum class WrapKind { Normal, Upgraded };
// In the order of the wrap pictures: left, right, top, bottom.
enum class WrapSide { Left, Right, Top, Bottom };

class BlockerArt {
 public:
  // Renders the signs the blockers use; the fonts are not touched afterwards.
  BlockerArt(Fonts& fonts, const EmojiArt& emoji);

  // Covers the face with a lattice and a question mark.
  Image Hidden(const Canvas& canvas, const TileStyle& style, const Detail& detail) const;
  // Translucent ice over the whole block, frost on its rim and a snowflake.
  Image Frozen(const Canvas& canvas, const Detail& detail) const;
  // One side's band: a gold rope for the normal wrap, a steel chain for the upgraded one.
  Image Wrap(const Canvas& canvas, WrapKind kind, WrapSide side, const Detail& detail) const;
  // Every band of a wrap kind (left and right for the normal one, all four for the upgraded).
  Image WrapWhole(const Canvas& canvas, WrapKind kind, const Detail& detail) const;
  // The back of the tile over its face, marked with turning arrows.
  Image FlipBack(const Canvas& canvas, const TileStyle& style, const Detail& detail) const;

 private:
  Image question_;
  Image arrows_;
  const EmojiArt& emoji_;
};

}  // namespace AssetGen
