#pragma once
// The power-up tiles: the tile with a coloured badge and the power-up's sign.

#include <string>
#include <vector>

#include "Emoji.h"

namespace AssetGen {

struct PowerupKind {
  std::string name;   // sprite name
  std::string emoji;  // EmojiArt name; empty for the drawn four-way arrow
  Color badge;
};

// In power-up order: lightning, guide (a compass), time (an hourglass), move (a four-way
// arrow, drawn: no emoji reads as clearly on a badge).
const std::vector<PowerupKind>& Powerups();

// A whole tile: body (a picture of the tile canvas) with the badge and sign.
Image DrawPowerupTile(const Image& body, const Canvas& canvas, const PowerupKind& powerup, const EmojiArt& emoji,
                      const Detail& detail);

}  // namespace AssetGen
