#pragma once
// The objective tiles: each animal on its tile, and the chameleon's blank tile on which the
// chameleon's kind face is drawn.

#include <string>
#include <vector>

#include "Emoji.h"

namespace AssetGen {

struct AnimalKind {
  std::string name;   // sprite name
  std::string emoji;  // EmojiArt name
  Color disc;         // the soft disc behind the animal
};

// In objective order: panda, rabbit, monkey, chameleon, lion, ostrich, elephant, penguin,
// beaver. The ostrich has no emoji of its own: the dodo, another big flightless bird, stands in.
const std::vector<AnimalKind>& Animals();

// A whole tile: body (a picture of the tile canvas) with the animal on its disc.
Image DrawAnimalTile(const Image& body, const Canvas& canvas, const AnimalKind& animal, const EmojiArt& emoji,
                     const Detail& detail);
// A whole tile: blankBody (a body with the blank face colour) marked by a small lizard in
// the corner that the kind face leaves free.
Image DrawBlankTile(const Image& blankBody, const Canvas& canvas, const EmojiArt& emoji, const Detail& detail);

}  // namespace AssetGen
