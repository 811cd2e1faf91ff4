#pragma once
// The automatic player: plays a board by itself without views or animation. The dealer uses
// the smart player, the creator's win-rate test the dumb one, the path help the hint search.

#include <array>
#include <cstdint>
#include <memory>

#include "board/Config.h"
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
  static constexpr int Capacity = Config::MaxWidth * Config::MaxHeight * Config::MaxLayer;

  void GatherAvailable(const TileController& tileController, bool reverse);
  bool FindMatchedTiles(TileController& tileController, bool isDump);

  // A game keeps the set of choosable tiles up to date move by move instead of reading every
  // tile before each step: only a removal's affected tiles, the removed ones and (rarely)
  // flips and an opening fence change it, and a game adds no tiles.
  void BeginGame(const TileController& tileController);
  void Resync(const TileController& tileController);
  void Track(const Tile* tile);
  void Drop(const Tile* tile);
  void GatherTracked(bool reverse);
  AffectedTilesInfo RemoveTracked(TileController& tileController, Tile* tile1, Tile* tile2);
  void HandleTracked(TileController& tileController, AffectedTilesInfo& info);
  bool FindLastPlain(Tile* const* list, const int64_t* keys, int n, Tile*& outA, Tile*& outB);

  FixedList<Tile*> availableTiles;
  // Where each plain kind was last met in one walk of FindLastPlain (valid at seenStamp_).
  static constexpr int SeenSlots = 256;
  struct Seen {
    uint32_t stamp;
    int index;
  };
  std::array<Seen, SeenSlots> seenAt_{};
  uint32_t seenStamp_ = 0;

  // Per-tile scratch in one block (a player allocates twice: this and availableTiles).
  struct Scratch {
    int64_t keys[Capacity];      // the plain-match key of each available tile, same order
    Tile* slotTiles[Capacity];   // the live list when the game began
  };
  std::unique_ptr<Scratch> scratch_;
  std::array<uint64_t, Capacity / 64> choosable_{};  // bit per slot: the tile is choosable
  int slotWords_ = 0;                                // words of choosable_ in use
  bool hasFlip_ = false;                             // a flip tile is on the board
};

}  // namespace Mahjong
