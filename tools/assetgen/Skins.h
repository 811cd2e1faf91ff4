#pragma once
// The skin pictures beside a tile set: the background under the board, its small sample for
// the settings screen, and the skin's glow, a soft light in the set's glow colour under the board.

#include "TileGeometry.h"
#include "TileStyle.h"

namespace AssetGen {

constexpr int BackgroundWidth = 720;
constexpr int BackgroundHeight = 1280;
constexpr int SampleWidth = 144;
constexpr int SampleHeight = 256;
constexpr int SkinGlowSize = 512;

// A soft vertical gradient with the set's faint pattern and a light in the middle.
Image DrawBackground(const TileStyle& style);
// The background shrunk for the settings screen, with rounded corners.
Image DrawBackgroundSample(const Image& background);
// A round light fading to nothing at its rim, drawn over the background and under the tiles.
Image DrawSkinGlow(const TileStyle& style);

}  // namespace AssetGen
