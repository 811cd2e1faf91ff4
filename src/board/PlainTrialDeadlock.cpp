// The smart player's lost games found before they are played out.
//
// Why the test is sound (Classic mode, no chameleon, no fence): a game is won once every tile
// but the fence has left. Without a chameleon nothing of the rest of the game draws a random
// number (only a hand-over does), so ending it once it can never be won changes neither its
// result nor any draw. A tile of a class (keys_: not an animal, a power-up or the fence) leaves
// only in a pair with a tile of its class, both free then: the smart player's plain pair, the
// blocker pair of one class, or (wrapped, hidden, turned over, thawed) later as a plain one.
// Animals leave by themselves or pair by their animal, never with a class, and no class gains
// a tile (the heirs are chameleons). So a class keeps the parity of its count, and an odd one
// is never cleared. Every way of leaving needs the tile free, which it is not while anything
// lies on it, and a tile lying on another stays until it has left itself: while a tile T is
// there, nothing it rests on, directly or through others, leaves. When the last two tiles of
// a class are T and one that T rests on that way, neither ever leaves. Frozen, wrapped, face-
// down and hidden tiles count as tiles of their class (they may thaw or open later); they and
// the side rule only forbid more. A tile of no class that is not an animal (a power-up, a kind
// that matches nothing) never leaves at all. Only the removal of a class's tiles changes the
// answer for that class.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/PlainTrial.h"

namespace Mahjong {

void PlainTrial::BuildBelow(Layout& layout, const std::array<uint32_t, Capacity>& places, int n) {
  const int words = (n + 63) / 64;
  if (n > MaxStacked) {
    layout.belowWords = 0;
    return;
  }
  layout.belowWords = words;
  // Layer by layer from the bottom, so what a tile rests on is complete before it is read.
  auto layerOf = [&](int i) { return static_cast<int>((places[static_cast<size_t>(i)] >> 16) & 0xFF); };
  for (int layer = 0; layer < Node::MaxLayers; ++layer) {
    for (int i = 0; i < n; ++i) {
      if (layerOf(i) != layer) continue;
      uint64_t* below = &layout.below[static_cast<size_t>(i * words)];
      std::memset(below, 0, sizeof(uint64_t) * static_cast<size_t>(words));
      for (uint16_t e = layout.firstBelow[static_cast<size_t>(i)]; e < layout.firstEntry[static_cast<size_t>(i) + 1];
           ++e) {
        const uint32_t under = layout.entries[e].slot;
        const uint64_t* theirs = &layout.below[static_cast<size_t>(under) * static_cast<size_t>(words)];
        for (int w = 0; w < words; ++w) below[w] |= theirs[w];
        below[under >> 6] |= uint64_t{1} << (under & 63);
      }
    }
  }
}

bool PlainTrial::LastTwoStacked(uint8_t key) const {
  int two[2] = {-1, -1};
  for (int t = highestOfKey_[key]; t >= 0; t = nextOfKey_[static_cast<size_t>(t)])
    if ((counts_[static_cast<size_t>(t)] & Gone) == 0) two[two[0] < 0 ? 0 : 1] = t;
  const size_t words = static_cast<size_t>(layout_->belowWords);
  auto under = [&](int top, int t) {
    const size_t at = static_cast<size_t>(t);
    return ((layout_->below[static_cast<size_t>(top) * words + (at >> 6)] >> (at & 63)) & 1) != 0;
  };
  return under(two[0], two[1]) || under(two[1], two[0]);
}

bool PlainTrial::LostAtStart() {
  classLeft_.fill(0);
  for (int i = 0; i < count_; ++i) ++classLeft_[keys_[static_cast<size_t>(i)]];
  // The tiles of no class: the animals (at the start of a game from records without a
  // chameleon, the objectives) and the fence; any other is one that never leaves.
  if (classLeft_[NeverMatches] != objectives_ + (layout_->fence >= 0 ? 1 : 0)) return true;
  // A class of an odd number. The classes of two, one on the other, are not looked for here:
  // that finds too few lost games to pay for itself.
  classLeft_[NeverMatches] = 0;
  uint64_t odd = 0;
  for (size_t k = 0; k < classLeft_.size(); k += 4) {
    uint64_t four;
    std::memcpy(&four, &classLeft_[k], sizeof four);
    odd |= four;
  }
  return (odd & 0x0001000100010001ull) != 0;
}

}  // namespace Mahjong
