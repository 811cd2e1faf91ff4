#pragma once
// The look of each tile set: the material of its tiles, its background and its tints.

#include <string>
#include <vector>

#include "Image.h"

namespace AssetGen {

enum class BackgroundPattern { Waves, Bamboo, Lattice, Stars };

struct TileStyle {
  std::string name;
  Color face;       // the top face as the player sees it (under the face pictures' wash)
  Color thickness;  // the edge part next to the face
  Color back;       // the coloured back layer of the edge, and the back of a face-down tile
  Color outline;
  Color glow;   // selection glow
  Color blank;  // face of the chameleon's blank tile
  // Tints of the ArtConfig (multiplied into the pictures by the game).
  Color selected, blocked, normal;
  Color bgTop, bgBottom, bgPattern;
  BackgroundPattern pattern = BackgroundPattern::Waves;
};

// The tile sets in number order ("Tilesets/0", "Tilesets/1", ...).
const std::vector<TileStyle>& TileStyles();

}  // namespace AssetGen
