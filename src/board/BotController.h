#pragma once
// The automatic player: plays a board by itself without views or animation. The dealer uses
// the smart player, the creator's win-rate test the dumb one, the path help the hint search.

#include <array>
#include <cstdint>
#include <memory>

#include "base/FixedList.h"
#include "board/Config.h"
#include "board/PlainTrial.h"

namespace Mahjong {

class Tile;
class TileController;
struct AffectedTilesInfo;
struct MapData;
struct TileData;

class BotController {
 public:
  BotController();

  // Random choices until won (true) or stuck (false). move: 1 + steps when won, -1 when stuck.
  bool PlayDump(TileController& tileController, int& move);
  bool PlayDump(TileController& tileController);
  // Fixed preferences until won or stuck.
  bool PlaySmart(TileController& tileController);
  // The smart player's moves on a board it can never clear whose only objectives are
  // chameleons, made only while one stands on the board: those are the moves that may draw
  // random numbers. Leaves the board where it stopped.
  void PlaySmartWhileDrawing(TileController& tileController);
  // The dealer's trial of a band: PlaySmart (or, with whileDrawing, PlaySmartWhileDrawing) on
  // a trial board of the records (Init of records), which is empty afterwards (Clear(true)).
  // The compact game plays the records without laying them.
  bool PlayBand(TileController& tileController, TileData* const* records, int n, bool whileDrawing);
  // A trial of a whole deal: PlaySmart on the map's first length records laid by Init without
  // views or undo; the board is left as that leaves it, or, played from the records without
  // laying them, as clearing it afterwards (Clear(true)) leaves it. The board must be empty,
  // with no history. shapes: PlainTrial::PlayMap's word on the records, when kept by the caller.
  bool PlayMap(TileController& tileController, const MapData& map, int length, uint64_t* shapes = nullptr);
  // PlayDump on the map's first length records laid by Init without views or undo, the board
  // cleared afterwards (Clear(true)), or left as that leaves it when played from the records;
  // left: the tiles the game left on the board. The board must be empty, with no history.
  bool PlayDumpMap(TileController& tileController, const MapData& map, int length, int& move, int& left);
  // From now on the trials of PlayBand and PlayMap played from the records may end a lost
  // game early (same result and draws); the board's objectiveTileNb is then left as it was.
  void EndLostTrialsEarly() { plain_->EndLostGamesEarly(); }
  // One matching pair among the choosable tiles without playing, or false with both null.
  bool FindSmart(TileController& tileController, Tile*& tile1, Tile*& tile2);
  // Carries out the effects of one removal (self-destructive tiles, chameleon hand-overs).
  static void HandleAfftected(TileController& tileController, AffectedTilesInfo& info, Tile* tile1, Tile* tile2);

 private:
  static constexpr int Capacity = Config::MaxWidth * Config::MaxHeight * Config::MaxLayer;
  using Bits = std::array<uint64_t, Capacity / 64>;  // a bit per slot

  // The hint's gathering: every choosable tile, from the last of the live list to the first.
  void GatherAvailableReversed(const TileController& tileController);
  bool FindMatchedTiles(TileController& tileController, bool isDump);
  bool FindLastPlain(const int64_t* keys, int n, int& outI, int& outJ);
  bool FindLastBlockerPair(const TileController& tc, Tile* const* list, int n, Tile*& outA, Tile*& outB);

  // A game keeps the state of its tiles by slot (the place in the live list when the game
  // began) instead of reading every tile before each step: only the removed tiles, a
  // removal's affected tiles, a thawed pair, a chameleon's heir and (rarely) flips and an
  // opening fence change it, and a game adds no tiles.
  void BeginGame(const TileController& tileController);
  void Resync(const TileController& tileController);
  void Track(const Tile* tile);   // reads the tile's choosability, kinds and key again
  void Forget(const Tile* tile);  // the tile leaves the board
  void TurnFlipTiles();
  int LiveIndex(int slot) const;  // the slot's place in the live list now
  bool AnyAvailable(const Bits& bits) const;
  void GatherTracked(bool reverse);
  void ShuffleAvailable();
  AffectedTilesInfo RemoveTracked(TileController& tileController, Tile* tile1, Tile* tile2);
  void HandleTracked(TileController& tileController, AffectedTilesInfo& info);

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
    Tile* slotTiles[Capacity];   // by slot
    int64_t slotKeys[Capacity];  // by slot
    int flipSlots[Capacity];     // the flip tiles' slots at the game's start
    int listMarked[Capacity];    // places in availableTiles: of the objectives, then of the blockers
  };
  std::unique_ptr<Scratch> scratch_;
  // Boards of plain tiles are played on compact data.
  std::unique_ptr<PlainTrial> plain_;
  Bits alive_{};       // still on the board
  Bits choosable_{};   // CanChoose
  Bits objective_{};   // has an objective
  Bits blocker_{};     // has a blocker
  int slotWords_ = 0;  // words of the bit sets in use
  bool hasFlip_ = false;
  int flipCount_ = 0;
};

}  // namespace Mahjong
