#pragma once
// The faces of the plain kinds: the mahjong characters of the symbol font, without the tile
// frame the font draws around them, made bolder for small sizes and inked in suit colours.

#include <map>
#include <string>
#include <vector>

#include "Fonts.h"
#include "TileGeometry.h"

namespace AssetGen {

enum class Suit { Character, Bamboo, Circle, Wind, Dragon, Flower, Season };

struct FaceKind {
  std::string name;  // sprite name, e.g. "bamboo3"
  char32_t codepoint;
  Suit suit;
  int rank;  // 1..9 for the three suits, the order within the honours otherwise
};

// The 34 single kinds: characters, bamboos, circles 1..9, the winds east, south, west, north,
// the red, green and white dragons.
const std::vector<FaceKind>& SingleKinds();
// Group 1: plum, orchid, bamboo, chrysanthemum.
const std::vector<FaceKind>& FlowerKinds();
// Group 2: spring, summer, autumn, winter.
const std::vector<FaceKind>& SeasonKinds();

class FaceGlyphs {
 public:
  // Renders every kind's character once; the font is not touched afterwards, so Face may be
  // called from several threads.
  explicit FaceGlyphs(Fonts& fonts);
  // The face picture on the tile canvas: the wash and the inked character.
  Image Face(const FaceKind& kind, const Canvas& canvas, const Detail& detail) const;

 private:
  struct Ink {
    Image mask;          // white coverage of the character without its frame
    float split = 0.5f;  // for the characters suit: the gap between numeral and the sign below
  };
  std::map<char32_t, Ink> inks_;
};

}  // namespace AssetGen
