#pragma once
// The live board of one level: builds tiles from records, keeps them connected to the grid,
// answers the board-wide questions, removes pairs with all their effects, and undoes.

#include <array>
#include <optional>
#include <vector>

#include "board/AffectedTilesInfo.h"
#include "board/FixedList.h"
#include "board/MapData.h"
#include "board/TileData.h"
#include "board/Types.h"
#include "board/UndoData.h"
#include "board/Utils.h"

namespace Mahjong {

class BoardController;
class Node;
class PoolController;
class Tile;

class TileController {
 public:
  static constexpr int TileCapacity = Config::MaxWidth * Config::MaxHeight * Config::MaxLayer;  // 1728
  static constexpr int SuggestionCapacity = Config::MaxWidth * Config::MaxHeight;             // 288

  // board and pool must outlive the controller.
  TileController(BoardController& board, PoolController& pool);
  TileController(const TileController&) = delete;
  TileController& operator=(const TileController&) = delete;

  // Set-up.
  void Init(const MapData& mapData, int length, bool canUseViewTile, bool usingUndo);
  // View-less trial board in Classic mode; fenceDir and isSupportUndo keep their values.
  void Init(const TileData* tileDatas, int length);
  void Init(TileData* const* tileDatas, int length);  // records held by pointer (the dealer's bands)
  void SetupData(bool canSeeFreeTile, const UndoStack& removeTiles);
  void Clear(bool destroy);

  // Building.
  Tile* AddTile(int gridX, int gridY, int layer, int w, int h, int type, ObjectiveType objective,
                BlockerType blocker, PowerupType powerup, bool isUp, int unblockFlag);
  Tile* AddFence(int gridX, int gridY, int layer, int w, int h);
  void RemoveTile(Tile* tile);
  void Release(Tile* tile);

  // Queries.
  FixedList<Tile*>& GetTiles() { return tiles; }
  const FixedList<Tile*>& GetTiles() const { return tiles; }
  Tile* FindTileAt(float worldX, float worldY, int fromToplayer) const;
  Tile* FindTileAt(int gridX, int gridY, int gridL) const;
  Tile* FindTileAt(const Node* node, int fromToplayer) const;
  bool HasTileAt(int gridX, int gridY, int gridL) const;
  Tile* GetHighestTile() const;
  GridPos3 GetEmptyPosNear(int gridX, int gridY) const;
  bool IsWin() const;
  bool CanMatch(const Tile& tile1, const Tile& tile2) const;
  void GetLimit(float& left, float& right, float& top, float& bottom) const;

  // Board-wide updates, each walking the tiles in order.
  void CheckAllTiles();
  void Flip(bool hasAnim);
  bool ToggleFreeTile();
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

  BoardController& board() { return board_; }
  PoolController& pool() { return pool_; }

 private:
  void CreateTiles(const TileData* tileDatas, int length);
  void HandleNodesAndTile(Tile* tile, bool connect);
  bool CheckFenceOpen();
  void CollectAffected(Tile* removed, AffectedTilesInfo& info);
  void CheckSelfDestructiveTile(Tile* tile, AffectedTilesInfo& info);

  BoardController& board_;
  PoolController& pool_;
  FixedList<Tile*> tiles;
  FixedList<Tile*> affected_;  // scratch list of one removal
  std::array<PowerupMatchingInfo, SuggestionCapacity> availablePowerupMatching{};
};

}  // namespace Mahjong
