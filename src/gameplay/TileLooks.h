#pragma once
// A tile's stacked pictures made into one: the body with its face and the overlays shown on it,
// each tinted as it is drawn. The headless raster then copies one opaque picture per tile where
// it would blend a see-through face and a hatch over every body; the texels are the ones the
// raster gives drawing the layers one over another (its own tint and blend), so the picture on
// screen stays the same.
//
// Made the first time a stack is asked for (or, for a page still decoding, once it is there) and
// kept per stack; emptied when the tile set or its level changes. Only the headless backend has
// pixels to make them from: elsewhere the tiles stay drawn layer by layer. Main thread only.

#include <cstddef>
#include <span>

#include "platform/Math.h"
#include "platform/Sprite.h"

namespace Mahjong {

class TileLooks {
 public:
  struct Layer {
    const Platform::Sprite* sprite;
    Platform::Color color;  // the renderer's tint
  };
  static constexpr std::size_t MaxLayers = 12;

  // The layers (bottom first) as one picture with the first one's size, pivot and density, drawn
  // untinted; an invalid sprite when they cannot be made one: no pixels to make it from, a layer
  // see-through by its tint (alpha below 1), sliced, of another density, off the first one's
  // whole texels or reaching outside it, or more than MaxLayers of them.
  static const Platform::Sprite& Get(std::span<const Layer> layers);
  // Forgets every picture made (the tiles showing one keep it).
  static void Clear();
  static std::size_t Count();

  // Off: no picture is made (the tiles are drawn layer by layer), for comparing the two.
  static inline bool Enabled = true;
};

}  // namespace Mahjong
