#pragma once
// The fence tile: a 4 x 4 pen two layers thick, a grass floor inside a wooden fence, with
// its gate on the door side, shut (red, locked) or swung open.

#include "TileGeometry.h"
#include "TileStyle.h"

namespace AssetGen {

// Door sides in the game's direction order: left, top, right, bottom.
constexpr int FenceDoorSides = 4;

// The pen's block with its grass floor, the same for every door side.
Image DrawFenceBody(const Canvas& canvas, const TileStyle& style, const Detail& detail);
// A whole fence picture: the fence and gate over body; doorSide 0..3 as above.
Image DrawFence(const Image& body, const Canvas& canvas, const Detail& detail, int doorSide, bool open);

}  // namespace AssetGen
