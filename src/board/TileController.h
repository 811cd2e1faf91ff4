#pragma once
// The live board of one level: builds tiles from records, keeps them connected to the grid,
// answers the board-wide questions, removes pairs with all their effects, and undoes.

#include <array>
#include <optional>
#include <vector>

#include "base/FixedList.h"
#include "board/AffectedTilesInfo.h"
#include "board/BoardObserver.h"
#include "board/MapData.h"
#include "board/Tile.h"
#include "board/TileData.h"
#include "board/Types.h"
#include "board/UndoData.h"
#include "board/Utils.h"

namespace Mahjong {

class BoardController;
class Node;
class PoolController;

class TileController {
 public:
  static constexpr int TileCapacity = Config::MaxWidth * Config::MaxHeight * Config::MaxLayer;  // 1728
  static constexpr int SuggestionCapacity = Config::MaxWidth * Config::MaxHeight;               // 288

  // board and pool must outlive the controller.
  TileController(BoardController& board, PoolController& pool);
  TileController(const TileController&) = delete;
  TileController& operator=(const TileController&) = delete;

  // Set-up. A record that does not fit the board (cells or layers outside it, a size other
  // than 2..4 cells a side) or more records than TileCapacity throw std::invalid_argument;
  // the tiles built before it stay on the board (Clear it). length is capped at the records held.
  void Init(const MapData& mapData, int length, bool canUseViewTile, bool usingUndo);
  // View-less trial board in Classic mode; fenceDir and isSupportUndo keep their values.
  void Init(const TileData* tileDatas, int length);
  void Init(TileData* const* tileDatas, int length);  // records held by pointer (the dealer's bands)
  void SetupData(bool canSeeFreeTile, const UndoStack& removeTiles);
  // Empties the board and the undo history; with destroy every tile goes back to the pool.
  void Clear(bool destroy);

  // Building. AddTile checks the record as Init does.
  Tile* AddTile(int gridX, int gridY, int layer, int w, int h, int type, ObjectiveType objective, BlockerType blocker,
                PowerupType powerup, bool isUp, int unblockFlag);
  Tile* AddFence(int gridX, int gridY, int layer, int w, int h);
  void RemoveTile(Tile* tile);
  void Release(Tile* tile);

  // Queries.
  FixedList<Tile*>& GetTiles() { return tiles; }
  const FixedList<Tile*>& GetTiles() const { return tiles; }
  // The highest tile whose picture holds the point, at most on layer fromToplayer; null if none.
  Tile* FindTileAt(float worldX, float worldY, int fromToplayer) const;
  Tile* FindTileAt(int gridX, int gridY, int gridL) const;
  Tile* FindTileAt(const Node* node, int fromToplayer) const;
  bool HasTileAt(int gridX, int gridY, int gridL) const;
  Tile* GetHighestTile() const;
  // The nearest free 2 x 2 place on layer 0; (0, 0, 0) when there is none.
  GridPos3 GetEmptyPosNear(int gridX, int gridY) const;
  bool IsWin() const;
  // The tiles' own rule, except that ostriches never match while the board has a fence.
  bool CanMatch(const Tile& tile1, const Tile& tile2) const {
    if (fence != nullptr &&
        (tile1.objectiveType == ObjectiveType::OstrichTile || tile2.objectiveType == ObjectiveType::OstrichTile))
      return false;
    return tile1.CanMatchWith(tile2);
  }
  void GetLimit(float& left, float& right, float& top, float& bottom) const;

  // Board-wide updates, each walking the tiles in order.
  void CheckAllTiles();
  void Flip(bool hasAnim);
  bool ToggleFreeTile();  // always true
  void ShowFreeTile();
  void HideFreeTile();
  void ToggleTiles(bool active);
  void UpdateSkin(int id);
  void UpdateMode(PlayMode mode) { playMode = mode; }
  void DebugLog();

  // Removal. tile2 may be null (a single tile leaves). With destroyImmediately the tiles go
  // back to the pool at once and the removal is recorded for undo; otherwise the caller
  // releases them after its animation and records with AddUndoData.
  AffectedTilesInfo Remove(Tile* tile1, Tile* tile2, bool destroyImmediately);
  // Null when neither tile is self-destructive or an ostrich.
  std::optional<AffectedTilesInfo> RemoveFrozen(Tile* tile1, Tile* tile2);
  // Up to max(PowerUpHintNb, PowerUpMatchNb) pairs, highest point first, the rest empty.
  std::vector<PowerupMatchingInfo> FindSuggestTilesForPowerup();

  // Undo.
  void AddUndoData(Tile* t1, Tile* t2);
  // False (and undoTiles empty) with an empty history; otherwise the re-created tiles.
  bool Undo(std::vector<Tile*>& undoTiles);

  // State (public as the rules and the tools read it).
  bool useViewTile = false;
  int objectiveTileNb = 0;
  PlayMode playMode = PlayMode::Classic;
  Tile* fence = nullptr;
  Direction fenceDir = Direction::Left;
  bool isFenceOpen = true;
  bool isSupportUndo = false;
  int maxLayer = 0;
  bool CanSeeFreeTile = false;
  UndoStack RemoveTiles;
  // Told of every removal and thaw; not owned, may be null. Never changes a rule.
  IBoardObserver* observer = nullptr;

  BoardController& board() { return board_; }
  const BoardController& board() const { return board_; }
  PoolController& pool() { return pool_; }

 private:
  // Neighbours of two removed tiles: on their own layer and the layer below, 16 cells each.
  static constexpr int AffectedCapacity = 2 * (16 + 16);

  // Remove with the places of the tiles in the live list when the caller knows them; a place
  // that does not hold its tile (-1 for unknown) is searched for.
  AffectedTilesInfo RemoveKnown(Tile* tile1, int at1, Tile* tile2, int at2, bool destroyImmediately);
  bool Holds(int at, const Tile* tile) const { return at >= 0 && at < tiles.Count() && tiles.Data()[at] == tile; }
  template <typename RecordAt>
  void CreateTiles(const RecordAt& recordAt, int length);
  Tile* Place(int gridX, int gridY, int layer, int w, int h, int type, ObjectiveType objective, BlockerType blocker,
              PowerupType powerup, bool useView, bool isUp, int unblockFlag);
  void HandleNodesAndTile(Tile* tile, bool connect);
  bool CheckFenceOpen();
  void AddAffected(Tile* tile);
  void CollectAffected(Tile* removed, AffectedTilesInfo& info);
  void CheckSelfDestructiveTile(Tile* tile, AffectedTilesInfo& info);
  void TakeOut(Tile* tile1, int at1, Tile* tile2, int at2);

  // The automatic player follows each removal through affected_.
  friend class BotController;
  friend class PlainTrial;

  BoardController& board_;
  PoolController& pool_;
  FixedList<Tile*> tiles;
  FixedList<Tile*> affected_;  // scratch list of one removal
  std::array<PowerupMatchingInfo, SuggestionCapacity> availablePowerupMatching{};
};

}  // namespace Mahjong
