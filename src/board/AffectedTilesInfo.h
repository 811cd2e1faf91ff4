#pragma once
// What one removal set in motion. Lists stay empty (and unallocated) until their first entry,
// so a removal of plain tiles never touches the heap.

#include <vector>

namespace Mahjong {

class Tile;

struct CharmeleonInfo {
  Tile* current = nullptr;  // the removed chameleon
  Tile* next = nullptr;     // the tile that takes over, or null
};

struct PowerupMatchingInfo {
  Tile* tile1 = nullptr;
  Tile* tile2 = nullptr;  // null for a single candidate
  int point = 0;
  bool isMark = false;

  PowerupMatchingInfo() = default;
  PowerupMatchingInfo(Tile* tile, int p) : tile1(tile), point(p) {}
  PowerupMatchingInfo(Tile* t1, Tile* t2, int p) : tile1(t1), tile2(t2), point(p) {}
  void Refresh(Tile* tile, int p) {
    tile1 = tile;
    tile2 = nullptr;
    point = p;
    isMark = false;
  }
};

struct AffectedTilesInfo {
  std::vector<Tile*> selfDestructiveTiles;  // already marked for removal
  std::vector<CharmeleonInfo> charmeleonTiles;
  std::vector<PowerupMatchingInfo> powerUpSuggestedTiles;  // best first
  std::vector<Tile*> hiddenTiles;

  bool HasHidden() const { return !hiddenTiles.empty(); }
  bool HasSelfDestructive() const { return !selfDestructiveTiles.empty(); }
  bool HasCharmeleon() const { return !charmeleonTiles.empty(); }
  bool HasPowerupSuggested() const { return !powerUpSuggestedTiles.empty() && powerUpSuggestedTiles[0].point > 0; }

  void AddSelfDestructive(Tile* tile) { selfDestructiveTiles.push_back(tile); }
  void AddChameleon(Tile* current, Tile* next) { charmeleonTiles.push_back({current, next}); }
  void AddHiddenType(Tile* tile) { hiddenTiles.push_back(tile); }
  // The path help's single suggestion: (tile1, tile2) with point 1, then an empty entry.
  void SetupSuggestion(Tile* tile1, Tile* tile2) {
    powerUpSuggestedTiles.assign({PowerupMatchingInfo(tile1, tile2, 1), PowerupMatchingInfo()});
  }
};

}  // namespace Mahjong
