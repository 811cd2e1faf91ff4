#pragma once
// The automatic player: plays a board by itself without views or animation. The dealer uses
// the smart player, the creator's win-rate test the dumb one, the path help the hint search.

#include <array>
#include <cstdint>
#include <memory>

#include "board/FixedList.h"

namespace Mahjong {

class Tile;
class TileController;
struct AffectedTilesInfo;

class BotController {
 public:
  BotController();

  // Random choices until won (true) or stuck (false). move: 1 + steps when won, -1 when stuck.
  bool PlayDump(TileController& tileController, int& move);
  bool PlayDump(TileController& tileController);
  // Fixed preferences until won or stuck.
  bool PlaySmart(TileController& tileController);
  // One matching pair among the choosable tiles without playing, or false with both null.
  bool FindSmart(TileController& tileController, Tile*& tile1, Tile*& tile2);
  // Carries out the effects of one removal (self-destructive tiles, chameleon hand-overs).
  static void HandleAfftected(TileController& tileController, AffectedTilesInfo& info, Tile* tile1, Tile* tile2);

 private:
  void GatherAvailable(const TileController& tileController, bool reverse);
  bool FindMatchedTiles(TileController& tileController, bool isDump);
  bool FindLastPlain(Tile* const* list, const int64_t* keys, int n, Tile*& outA, Tile*& outB);

  FixedList<Tile*> availableTiles;
  std::unique_ptr<int64_t[]> keys_;  // the plain-match key of each available tile, same order
  // Where each plain kind was last met in one walk of FindLastPlain (valid at seenStamp_).
  static constexpr int SeenSlots = 256;
  struct Seen {
    uint32_t stamp;
    int index;
  };
  std::array<Seen, SeenSlots> seenAt_{};
  uint32_t seenStamp_ = 0;
};

}  // namespace Mahjong
