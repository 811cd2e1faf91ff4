/*
 * Lays tile records out on the board and keeps the live list, the cells the tiles hold and the
 * values for the win test. Init creates the tiles, then works out which are blocked, then turns
 * over the free Flip tiles; each step reads what the one before it left. Place takes a tile from
 * the pool and connects it to its cells, and RemoveTile disconnects it before giving it back. The
 * two Init forms that take bare records serve games whose tiles send nothing to a view.
 */
#include "board/TileController.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <fmt/format.h>

#include "board/BoardController.h"
#include "board/PoolController.h"
#include "board/Tile.h"

namespace Mahjong {

TileController::TileController(BoardController& board, PoolController& pool)
    : board_(board), pool_(pool), tiles_(TileCapacity), affected_(AffectedCapacity) {}

void TileController::Init(const MapData& mapData, int length, bool canUseViewTile, bool usingUndo) {
  isSupportUndo = usingUndo;
  useViewTile = canUseViewTile;
  CanSeeFreeTile = false;
  fenceDir = mapData.fenceDir;
  // A length of 10 with 6 records lays 6 tiles, and a negative length lays none.
  const int count = std::clamp(length, 0, static_cast<int>(mapData.tiles.size()));
  CreateTiles([&](int i) -> const TileData& { return mapData.tiles[i]; }, count);
  // Waits until all tiles are laid, since a tile can be blocked by neighbours that come later in
  // the list.
  CheckAllTiles();
  Flip(false);
  playMode = mapData.playMode;
}

void TileController::Init(const TileData* tileDatas, int length) {
  useViewTile = false;
  CanSeeFreeTile = false;
  CreateTiles([&](int i) -> const TileData& { return tileDatas[i]; }, std::max(length, 0));
  CheckAllTiles();
  Flip(false);
  playMode = PlayMode::Classic;
}

void TileController::Init(TileData* const* tileDatas, int length) {
  useViewTile = false;
  CanSeeFreeTile = false;
  CreateTiles([&](int i) -> const TileData& { return *tileDatas[i]; }, std::max(length, 0));
  CheckAllTiles();
  Flip(false);
  playMode = PlayMode::Classic;
}

// Throws before anything is laid or reset if the records do not fit. The fence and the counters
// restart here and describe these records only, so the list should be empty on entry. Without
// records maxLayer stays INT_MIN.
template <typename RecordAt>
void TileController::CreateTiles(const RecordAt& recordAt, int length) {
  if (tiles_.Count() + length > tiles_.MaxLength())
    throw std::invalid_argument(fmt::format("A board holds at most {} tiles, not {}", TileCapacity, length));
  isFenceOpen = true;
  fence = nullptr;
  objectiveTileNb = 0;
  maxLayer = INT_MIN;
  for (int i = 0; i < length; ++i) {
    const TileData& r = recordAt(i);
    Tile* tile = AddTile(r.gridX, r.gridY, r.gridL, r.width, r.height, r.type, r.objectiveType, r.blockerType,
                         r.powerupType, r.isUp, r.unblockFlag);
    // The fence is left out of objectiveTileNb, so in Collect mode it does not hold up the win.
    if (tile->objectiveType == ObjectiveType::FenceTile) {
      fence = tile;
      isFenceOpen = false;
    } else if (tile->objectiveType != ObjectiveType::None) {
      ++objectiveTileNb;
    }
    maxLayer = std::max(maxLayer, tile->gridL);
    tile->Show();
  }
}

void TileController::SetupData(bool canSeeFreeTile, const UndoStack& removeTiles) {
  CanSeeFreeTile = canSeeFreeTile;
  RemoveTiles = removeTiles;
}

void TileController::Clear(bool destroy) {
  // Only live tiles hold cells (a tile leaves its cells as it leaves the list), so a board
  // without them is empty already: the trials that lay nothing clear it at no cost.
  const bool laid = tiles_.Count() != 0;
  for (Tile* tile : tiles_) {
    tile->unblockFlag = 0;
    if (destroy) pool_.Release(tile);  // careful: a destructive pool frees the tile here
  }
  RemoveTiles.clear();
  tiles_.Clear();
  // The cells still point at the tiles just dropped, and a destructive pool has already freed
  // those.
  if (laid) board_.Clear();
}

Tile* TileController::AddTile(int gridX, int gridY, int layer, int w, int h, int type, ObjectiveType objective,
                              BlockerType blocker, PowerupType powerup, bool isUp, int unblockFlag) {
  return Place(gridX, gridY, layer, w, h, type, objective, blocker, powerup, useViewTile, isUp, unblockFlag);
}

Tile* TileController::AddFence(int gridX, int gridY, int layer, int w, int h) {
  return Place(gridX, gridY, layer, w, h, 0, ObjectiveType::FenceTile, BlockerType::None, PowerupType::None, false,
               true, 0);
}

Tile* TileController::Place(int gridX, int gridY, int layer, int w, int h, int type, ObjectiveType objective,
                            BlockerType blocker, PowerupType powerup, bool useView, bool isUp, int unblockFlag) {
  // A fence spans two layers, so its upper one must fit the node as well. All checks come before
  // the pool is asked, so a throw leaves no tile taken and the list unchanged.
  const int span = objective == ObjectiveType::FenceTile ? Config::FenceLayer : Config::NormalLayer;
  if (w < 2 || h < 2 || w > 4 || h > 4 || gridX < 0 || gridY < 0 || gridX + w > board_.width() ||
      gridY + h > board_.height() || layer < 0 || layer >= board_.layer() || layer + span > Node::MaxLayers)
    throw std::invalid_argument(fmt::format("Tile {}-{}-{}|{}-{} does not fit the board", gridX, gridY, layer, w, h));
  if (tiles_.Count() >= tiles_.MaxLength())
    throw std::invalid_argument(fmt::format("A board holds at most {} tiles", TileCapacity));
  Tile* tile = pool_.GetTile(gridX, gridY, layer, w, h, type, objective, blocker, powerup, useView, isUp, unblockFlag);
  tiles_.Add(tile);
  HandleNodesAndTile(tile, true);
  return tile;
}

// The order matters: the cells are found through the tile's position and size, so they are emptied
// first, and the release comes last because the pool may free the tile.
void TileController::RemoveTile(Tile* tile) {
  HandleNodesAndTile(tile, false);
  tiles_.Remove(tile);
  tile->Refresh();
  pool_.Release(tile);
}

void TileController::Release(Tile* tile) { pool_.Release(tile); }

// Writes the tile, or null, into each covered cell on each layer it spans; a fence on layer 1
// fills layers 1 and 2. Connecting also fills the tile's node slots, while disconnecting leaves
// them for the caller to empty, as RemoveTile does with Refresh.
void TileController::HandleNodesAndTile(Tile* tile, bool connect) {
  const int w = tile->width;
  const int h = tile->height;
  const int bottom = tile->gridL;
  const int top = bottom + tile->layer;
  Tile* occupant = connect ? tile : nullptr;
  const int boardWidth = board_.width();
  if (!board_.Contains(tile->gridX, tile->gridY) || !board_.Contains(tile->gridX + w - 1, tile->gridY + h - 1)) {
    // Only an undo move may reach past the board (AddTile keeps tiles inside): skip the missing cells.
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        Node* node = board_.FindNodeAt(tile->gridX + c, tile->gridY + r);
        if (node == nullptr) continue;
        for (int l = bottom; l < top; ++l) node->SetOccupied(l, occupant);
        if (connect) tile->AddNode(node, r * w + c);
      }
    }
    return;
  }
  // Nodes lie row by row: on a board 20 wide, a tile at 3, 2 starts at index 43 and its next row
  // at 63.
  Node* row = &board_.nodes()[static_cast<size_t>(tile->gridX + tile->gridY * boardWidth)];
  if (w == 2 && h == 2 && top == bottom + 1) {
    // The common tile, four cells on one layer, without the loops.
    Node* up = row + boardWidth;
    row[0].SetOccupied(bottom, occupant);
    row[1].SetOccupied(bottom, occupant);
    up[0].SetOccupied(bottom, occupant);
    up[1].SetOccupied(bottom, occupant);
    if (connect) {
      tile->AddNode(&row[0], 0);
      tile->AddNode(&row[1], 1);
      tile->AddNode(&up[0], 2);
      tile->AddNode(&up[1], 3);
    }
    return;
  }
  for (int r = 0; r < h; ++r, row += boardWidth) {
    for (int c = 0; c < w; ++c) {
      for (int l = bottom; l < top; ++l) row[c].SetOccupied(l, occupant);
      if (connect) tile->AddNode(&row[c], r * w + c);
    }
  }
}

Tile* TileController::FindTileAt(float worldX, float worldY, int fromToplayer) const {
  Tile* found = nullptr;
  for (int i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles_[i];
    if (tile->gridL > fromToplayer || !tile->Contains(worldX, worldY)) continue;
    // Only a strictly higher layer replaces the find, so among tiles on one layer the last in the
    // list wins.
    if (found == nullptr || tile->gridL > found->gridL) found = tile;
  }
  return found;
}

// Matches the tile's own lower-left position, not the other cells it covers; the overload that
// takes a node finds a tile by any of its cells.
Tile* TileController::FindTileAt(int gridX, int gridY, int gridL) const {
  for (int i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles_[i];
    if (tile->gridX == gridX && tile->gridY == gridY && tile->gridL == gridL) return tile;
  }
  return nullptr;
}

Tile* TileController::FindTileAt(const Node* node, int fromToplayer) const {
  if (node == nullptr) return nullptr;
  for (int l = fromToplayer; l >= 0; --l)
    if (Tile* tile = node->GetOccupied(l)) return tile;
  return nullptr;
}

bool TileController::HasTileAt(int gridX, int gridY, int gridL) const {
  return FindTileAt(gridX, gridY, gridL) != nullptr;
}

Tile* TileController::GetHighestTile() const {
  Tile* highest = nullptr;
  for (Tile* tile : tiles_)
    if (highest == nullptr || tile->gridL >= highest->gridL) highest = tile;
  return highest;
}

// Returns the first 2 x 2 space found on layer 0, which need not be the nearest. From 5, 4 it
// tries column 5 at rows 4 and up, then 3 down to 0, then the columns to the right, and last those
// from 4 down to 0. A board with no space gives 0, 0, 0, the same answer as a free corner.
GridPos3 TileController::GetEmptyPosNear(int gridX, int gridY) const {
  constexpr int lastX = Config::MaxWidth - 1;
  constexpr int lastY = Config::MaxHeight - 1;
  // Up the column from the cell first, then down from just below it.
  auto searchColumn = [&](int x) -> int {
    for (int y = gridY; y <= lastY; ++y)
      if (board_.IsAvailableAt(x, y, 0, 2, 2)) return y;
    for (int y = gridY - 1; y >= 0; --y)
      if (board_.IsAvailableAt(x, y, 0, 2, 2)) return y;
    return -1;
  };
  for (int x = gridX; x <= lastX; ++x)
    if (int y = searchColumn(x); y >= 0) return {x, y, 0};
  for (int x = gridX - 1; x >= 0; --x)
    if (int y = searchColumn(x); y >= 0) return {x, y, 0};
  return {0, 0, 0};
}

// Collect is won with other tiles still lying, once no objective tile is left. Otherwise the board
// must be empty, or hold nothing but the fence.
bool TileController::IsWin() const {
  if (playMode == PlayMode::Collect) return objectiveTileNb == 0;
  if (fence != nullptr) return tiles_.Count() == 1 && tiles_[0] == fence;
  return tiles_.Count() == 0;
}

void TileController::GetLimit(float& left, float& right, float& top, float& bottom) const {
  // The limits start inside out so that any tile can move them; with no tiles they come back that
  // way, left greater than right.
  left = bottom = static_cast<float>(INT_MAX);
  right = top = static_cast<float>(INT_MIN);
  for (const Tile* tile : tiles_)
    Utils::CheckLimit(left, right, top, bottom, tile->gridX, tile->gridY, tile->width, tile->height, maxLayer);
}

void TileController::CheckAllTiles() {
  for (Tile* tile : tiles_) {
    tile->CheckBlock();
    if (CanSeeFreeTile) tile->ToggleBlockView();
  }
}

// Relies on fresh block states, so CheckAllTiles goes first. It toggles the facing: a second call
// would turn the same free tiles back.
void TileController::Flip(bool hasAnim) {
  for (Tile* tile : tiles_)
    if (tile->blockerType == BlockerType::Flip && !tile->IsBlock()) tile->Flip(hasAnim);
}

bool TileController::ToggleFreeTile() {
  const bool wasOn = CanSeeFreeTile;
  CanSeeFreeTile = !CanSeeFreeTile;
  if (wasOn)
    HideFreeTile();
  else
    ShowFreeTile();
  return true;
}

void TileController::ShowFreeTile() {
  for (Tile* tile : tiles_) tile->ToggleBlockView();
}

void TileController::HideFreeTile() {
  for (Tile* tile : tiles_) tile->HideBlockView();
}

void TileController::ToggleTiles(bool active) {
  for (Tile* tile : tiles_) tile->TogglePause(active);
}

void TileController::UpdateSkin(int /*id: the tile set is loaded by the window layer*/) {
  for (Tile* tile : tiles_) {
    tile->RefreshView();
    // The tint belongs to the free-tile help: only while it is on.
    if (CanSeeFreeTile && tile->IsBlock()) tile->ToggleBlockView();
  }
}

void TileController::DebugLog() {
  for (Tile* tile : tiles_) {
    // Log prints the stored block state, so it is worked out anew before the name is built.
    tile->CheckBlock();
    tile->DebugLog();
  }
}

}  // namespace Mahjong
