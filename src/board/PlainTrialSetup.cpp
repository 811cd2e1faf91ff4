// The compact game's set-up: taking a live board or a band's records for one game, and the
// neighbour lists of the layouts kept for it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "board/BoardController.h"
#include "board/MapData.h"
#include "board/Node.h"
#include "board/PlainTrial.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TileData.h"
#include "board/TileUtils.h"

namespace Mahjong {

namespace {

// x, y and layer a byte each, whether the tile is a 4 x 4 one and whether it spans two layers
// (the fence).
uint32_t PlaceKey(int x, int y, int layer, int width, bool fence) {
  return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(layer) << 16 |
         static_cast<uint32_t>(width == 4) << 24 | static_cast<uint32_t>(fence) << 25;
}

bool IsPlayedSize(int width, int height) { return (width == 2 && height == 2) || (width == 4 && height == 4); }

// The shape and state the compact game plays; the roles are Take's to judge.
bool IsPlain(const Tile& t) {
  const int span = t.objectiveType == ObjectiveType::FenceTile ? Config::FenceLayer : Config::NormalLayer;
  return IsPlayedSize(t.width, t.height) && t.layer == span && (t.IsUp() || t.blockerType == BlockerType::Flip) &&
         !t.isMarkedForDestroy && t.type >= 0;
}

}  // namespace

bool PlainTrial::Begin(TileController& tileController) {
  const Tile* fence = tileController.fence;
  if ((fence == nullptr && !tileController.isFenceOpen) || tileController.observer != nullptr ||
      tileController.CanSeeFreeTile)
    return false;
  if (TileUtils::MaxSingleIndex < 0 || TileUtils::MaxSingleIndex + 2 > NeverMatches) return false;
  const FixedList<Tile*>& tiles = tileController.GetTiles();
  const int n = tiles.Count();
  Tile* const* src = tiles.Data();
  ResetRoles();
  hasFence_ = fence != nullptr;
  for (int i = 0; i < n; ++i) {
    Tile* tile = src[i];
    const size_t slot = static_cast<size_t>(i);
    // A fence tile that is not the board's fence (the generator's) is not played here.
    const bool isFence = tile->objectiveType == ObjectiveType::FenceTile;
    if (!IsPlain(*tile) || (isFence && tile != fence) ||
        !Take(slot, tile->type, tile->objectiveType, tile->blockerType, tile->powerupType, !tile->HasView()))
      return false;
    places_[slot] = PlaceKey(tile->gridX, tile->gridY, tile->gridL, tile->width, isFence);
    tiles_[slot] = tile;
    tile->botSlot_ = i;
    up_[slot] = tile->IsUp();
    free_[slot] = !tile->isBlock_ && tile->IsUp();
  }
  // The lists depend only on where the tiles lie (a cell beyond the grid holds nothing, as an
  // empty one), so a kept layout serves any grid.
  const BoardController& grid = tileController.board();
  const Layout& layout = LayoutOf(n, [&](int x, int y, int layer) {
    const Node* node = grid.FindNodeAt(x, y);
    const Tile* occupant = node != nullptr ? node->GetOccupied(layer) : nullptr;
    if (occupant == nullptr) return -1;
    const int slot = occupant->botSlot_;
    return slot >= 0 && slot < n && src[slot] == occupant ? slot : -2;
  });
  if (!layout.plain || (fence != nullptr && (layout.fence < 0 || src[layout.fence] != fence))) return false;

  board_ = &tileController;
  endLost_ = false;  // the board is brought up to date from the whole game
  playMode_ = tileController.playMode;
  objectives_ = tileController.objectiveTileNb;
  Start(n);
  StartFence(!tileController.isFenceOpen, tileController.fenceDir);
  return true;
}

void PlainTrial::ResetRoles() {
  hasObjective_ = false;
  hasFlip_ = false;
  hasLeavers_ = false;
  frozenLeft_ = 0;
  wrapsLeft_ = 0;
  blockers_ = 0;
  chameleonCount_ = 0;
  blockerCount_ = 0;
  flipCount_ = 0;
  specifiedCount_ = 0;
  leavingCount_ = 0;
  highestOfKey_.fill(-1);
}

namespace {

// 1 + which of the animals matched by their animal, or 0.
uint8_t SpecifiedKind(ObjectiveType objective) {
  switch (objective) {
    case ObjectiveType::RabbitTile: return 1;
    case ObjectiveType::ElephantTile: return 2;
    case ObjectiveType::BeaverTile: return 3;
    default: return 0;
  }
}

// The objectives the compact game plays: all of them (the fence too).
bool IsPlayedObjective(ObjectiveType objective) {
  return objective >= ObjectiveType::None && objective <= ObjectiveType::FenceTile;
}

}  // namespace

bool PlainTrial::Take(size_t slot, int type, ObjectiveType objective, BlockerType blocker, PowerupType powerup,
                      bool viewless) {
  const bool chameleon = objective == ObjectiveType::CharmeleonTile;
  const bool fence = objective == ObjectiveType::FenceTile;
  const bool animal = objective != ObjectiveType::None && !chameleon && !fence;
  const bool frozen = blocker == BlockerType::Frozen;
  const bool flip = blocker == BlockerType::Flip;
  const bool fourSided = blocker == BlockerType::UpgradedWrap;
  const bool wrap = blocker == BlockerType::NormalWrap || fourSided;
  // Blockers that pair by kind: they turn over (flip), stay hidden (the players never show a
  // hidden face) or open when both sides are clear (wrap).
  const bool byKind = flip || wrap || blocker == BlockerType::Hidden;
  const int64_t match = TileUtils::MatchClass(type);
  // An animal pairs by its animal, never by its kind; the fence pairs with nothing.
  keys_[slot] = match == TileUtils::NoClass || powerup != PowerupType::None || animal || fence
                    ? NeverMatches
                    : static_cast<uint8_t>(match);
  plainable_[slot] = !chameleon && !animal && !fence && blocker == BlockerType::None;
  plainKeys_[slot] = plainable_[slot] != 0 ? keys_[slot] : NeverMatches;
  normal_[slot] = !chameleon && !animal && !fence && blocker == BlockerType::None && powerup == PowerupType::None;
  chameleon_[slot] = chameleon;
  animal_[slot] = animal;
  leaver_[slot] = TileUtils::IsSelfDestructiveType(objective) ? LeavesOnceFree
                  : objective == ObjectiveType::OstrichTile   ? Ostrich
                                                              : 0;
  specified_[slot] = SpecifiedKind(objective);
  hasLeavers_ |= leaver_[slot] != 0;
  frozen_[slot] = frozen;
  wasFrozen_[slot] = frozen;
  // With a fence on the board an ostrich never matches, frozen or not.
  unmatchable_[slot] = powerup != PowerupType::None || (objective == ObjectiveType::OstrichTile && hasFence_);
  hasObjective_ |= chameleon;
  flip_[slot] = flip;
  byKind_[slot] = byKind;
  wrap_[slot] = wrap;
  fourSided_[slot] = fourSided;
  wasWrap_[slot] = wrap;
  wrapsLeft_ += wrap;
  hasFlip_ |= flip;
  frozenLeft_ += frozen;
  blockers_ += blocker != BlockerType::None;
  const uint16_t at = static_cast<uint16_t>(slot);
  if (keys_[slot] != NeverMatches) {
    nextOfKey_[slot] = highestOfKey_[keys_[slot]];
    highestOfKey_[keys_[slot]] = static_cast<int16_t>(at);
  }
  if (chameleon) chameleonSlots_[static_cast<size_t>(chameleonCount_++)] = at;
  if (frozen || byKind) blockerSlots_[static_cast<size_t>(blockerCount_++)] = at;
  if (flip) flipSlots_[static_cast<size_t>(flipCount_++)] = at;
  if (specified_[slot] != 0) specifiedSlots_[static_cast<size_t>(specifiedCount_++)] = at;
  // A wrap that opens with a view tells it which sides did: those boards are played the
  // ordinary way.
  // The fence is played bare.
  return IsPlayedObjective(objective) && (blocker == BlockerType::None || frozen || byKind) && (viewless || !wrap) &&
         (!fence || (blocker == BlockerType::None && powerup == PowerupType::None));
}

std::optional<bool> PlainTrial::PlayRecords(TileController& tileController, TileData* const* records, int n,
                                            bool whileDrawing) {
  // Init of records keeps the board's fence side.
  return PlayFrom(tileController, records, n, whileDrawing, PlayMode::Classic, tileController.fenceDir);
}

std::optional<bool> PlainTrial::PlayMap(TileController& tileController, const MapData& map, int length,
                                        uint64_t* shapes) {
  return PlayMapWith(tileController, map, length, nullptr, shapes);
}

std::optional<bool> PlainTrial::PlayDumpMap(TileController& tileController, const MapData& map, int length, int& move,
                                            int& left) {
  std::optional<bool> won = PlayMapWith(tileController, map, length, &move);
  if (won) left = alive_ + (fence_ >= 0);  // the fence stays
  return won;
}

std::optional<bool> PlainTrial::PlayMapWith(TileController& tileController, const MapData& map, int length, int* move,
                                            uint64_t* shapes) {
  const int n = std::clamp(length, 0, static_cast<int>(map.tiles.size()));
  if (n > Capacity) return std::nullopt;
  if (mapRecordsOf_ != map.tiles.data() || mapRecordsCount_ < n) {
    for (int i = 0; i < n; ++i) mapRecords_[static_cast<size_t>(i)] = &map.tiles[static_cast<size_t>(i)];
    mapRecordsOf_ = map.tiles.data();
    mapRecordsCount_ = n;
  }
  shapes_ = shapes;
  std::optional<bool> won = PlayFrom(tileController, mapRecords_.data(), n, false, map.playMode, map.fenceDir, move);
  shapes_ = nullptr;
  // The word holds the serial of the game just started on the records' roles.
  if (shapes != nullptr) *shapes = won && layout_ != nullptr ? layout_->roles.serial : 0;
  if (won) {
    // What else Init of a map without views or undo sets.
    tileController.isSupportUndo = false;
    tileController.fenceDir = map.fenceDir;
  }
  return won;
}

std::optional<bool> PlainTrial::PlayFrom(TileController& tileController, const TileData* const* records, int n,
                                         bool whileDrawing, PlayMode mode, Direction fenceDir, int* move) {
  if (tileController.observer != nullptr || tileController.GetTiles().Count() != 0 ||
      !tileController.RemoveTiles.empty())
    return std::nullopt;
  if (TileUtils::MaxSingleIndex < 0 || TileUtils::MaxSingleIndex + 2 > NeverMatches) return std::nullopt;
  const BoardController& grid = tileController.board();
  // Where laying them would throw, they are laid so that it does.
  const int width = std::min(grid.width(), Config::MaxWidth);
  const int height = std::min(grid.height(), Config::MaxHeight);
  const int layers = std::min(grid.layer(), Node::MaxLayers - 1);
  if (n > Capacity) return std::nullopt;
  const Roles* roles = TakePrepared(records, n, width, height, layers);
  if (roles == nullptr) {
    if (!TakeRecords(records, n, width, height, layers)) return std::nullopt;
    roles = &layout_->roles;
  }
  const int fence = layout_->fence;
  // Laying takes the records' tiles from the back of the idle ones (making new ones when they
  // run out) and clearing leaves the board's fence on the fence's tile: that tile must exist.
  PoolController& pool = tileController.pool();
  const std::vector<Tile*>& idle = pool.GetTiles();
  if (fence >= 0 && (pool.destructive || static_cast<int>(idle.size()) <= fence)) return std::nullopt;

  board_ = nullptr;
  playMode_ = mode;
  objectives_ = roles->objectives;
  StartFence(true, fenceDir);
  // A Collect game is won by its objectives; a chameleon's hand-over draws; a fence's opening
  // would be left half-way.
  endLost_ = endLostGames_ && move == nullptr && mode == PlayMode::Classic && !hasObjective_ && fence < 0 &&
             layout_->belowWords > 0;
  const bool won = move != nullptr ? PlayDump(*move) : PlaySmart(whileDrawing);
  tileController.useViewTile = false;
  tileController.CanSeeFreeTile = false;
  tileController.playMode = mode;
  tileController.isFenceOpen = !fenceClosed_;
  tileController.fence = fence >= 0 ? idle[idle.size() - 1 - static_cast<size_t>(fence)] : nullptr;
  tileController.objectiveTileNb = objectives_;
  tileController.maxLayer = roles->maxLayer;
  return won;
}

const PlainTrial::Roles* PlainTrial::TakePrepared(const TileData* const* records, int n, int width, int height,
                                                  int layers) {
  for (int k = 0; k < KeptLayouts; ++k) {
    const int at = (lastLayout_ + k) % KeptLayouts;
    Layout& layout = layouts_[static_cast<size_t>(at)];
    const Roles& roles = layout.roles;
    if (layout.count != n || !layout.plain || !roles.kept || roles.gridWidth != width || roles.gridHeight != height ||
        roles.gridLayers != layers)
      continue;
    // The caller's word stands for the shapes while no other game started on these roles.
    int i = shapes_ != nullptr && *shapes_ != 0 && *shapes_ == roles.serial ? n : 0;
    while (i < n && HasShape(*records[i], roles.shapes[static_cast<size_t>(i)])) ++i;
    if (i < n) continue;
    lastLayout_ = at;
    layout_ = &layout;
    TakeRoles(roles, n);
    TakeKinds(roles, records, n);
    Start(n);
    std::memcpy(up_.data(), roles.up.data(), static_cast<size_t>(n));
    std::memcpy(free_.data(), roles.free.data(), static_cast<size_t>(n));
    return &roles;
  }
  return nullptr;
}

bool PlainTrial::TakeRecords(const TileData* const* records, int n, int width, int height, int layers) {
  bool plain = true;
  int fence = -1;
  int fences = 0;
  for (int i = 0; i < n; ++i) {
    const TileData& r = *records[i];
    const size_t slot = static_cast<size_t>(i);
    const BlockerType blocker = r.blockerType;
    const bool isFence = r.objectiveType == ObjectiveType::FenceTile;
    // Take's answer on view-less tiles; the fence's upper half must fit too.
    plain &= IsPlayedObjective(r.objectiveType) &&
             (blocker == BlockerType::None || blocker == BlockerType::Frozen || blocker == BlockerType::Flip ||
              blocker == BlockerType::NormalWrap || blocker == BlockerType::UpgradedWrap ||
              blocker == BlockerType::Hidden) &&
             IsPlayedSize(r.width, r.height) && (r.isUp || blocker == BlockerType::Flip) && r.type >= 0 &&
             r.gridX >= 0 && r.gridX + r.width <= width && r.gridY >= 0 && r.gridY + r.height <= height &&
             r.gridL >= 0 && r.gridL < layers &&
             (!isFence || (r.isUp && blocker == BlockerType::None && r.powerupType == PowerupType::None &&
                           r.gridL + Config::FenceLayer <= Node::MaxLayers));
    places_[slot] = PlaceKey(r.gridX, r.gridY, r.gridL, r.width, isFence);
    roleKeys_[slot] = RoleKey(r);
    if (isFence) {
      fence = i;
      ++fences;
    }
  }
  if (!plain || fences > 1) return false;

  auto cell = [](int x, int y, int layer) {
    return static_cast<size_t>((layer * Config::MaxHeight + y) * Config::MaxWidth + x);
  };
  // A record's cells, on both layers of the fence.
  auto mark = [&](int i, int16_t value) {
    const TileData& r = *records[i];
    const int span = i == fence ? Config::FenceLayer : Config::NormalLayer;
    for (int s = 0; s < span; ++s)
      for (int k = 0; k < r.width * r.height; ++k)
        grid_[cell(r.gridX + k % r.width, r.gridY + k / r.width, r.gridL + s)] = value;
  };
  Layout* layout = nullptr;
  {
    // The cells are filled only when the layout has to be built.
    bool filled = false;
    auto occupant = [&](int x, int y, int layer) -> int {
      if (!filled) {
        if (!gridClean_) grid_.fill(-1);
        gridClean_ = true;
        for (int i = 0; i < n; ++i) mark(i, static_cast<int16_t>(i));
        filled = true;
      }
      if (x < 0 || y < 0 || x >= width || y >= height || layer < 0 || layer >= Node::MaxLayers) return -1;
      return grid_[cell(x, y, layer)];
    };
    layout = &LayoutOf(n, occupant);
    if (filled) {
      for (int i = 0; i < n; ++i) mark(i, -1);
    }
  }
  if (!layout->plain) return false;

  Roles& roles = layout->roles;
  if (roles.kept && std::memcmp(roles.key.data(), roleKeys_.data(), sizeof(uint32_t) * static_cast<size_t>(n)) == 0) {
    TakeRoles(roles, n);
    TakeKinds(roles, records, n);
    Start(n);
    std::memcpy(up_.data(), roles.up.data(), static_cast<size_t>(n));
    std::memcpy(free_.data(), roles.free.data(), static_cast<size_t>(n));
  } else {
    ResetRoles();
    hasFence_ = fence >= 0;
    for (int i = 0; i < n; ++i) {
      const TileData& r = *records[i];
      Take(static_cast<size_t>(i), r.type, r.objectiveType, r.blockerType, r.powerupType, true);
    }
    Start(n);
    // As laying them checks every tile, then turns the free flip tiles over once.
    for (int i = 0; i < n; ++i) {
      const size_t slot = static_cast<size_t>(i);
      const uint8_t open = FreeOf(slot);
      up_[slot] = static_cast<uint8_t>(records[i]->isUp != (flip_[slot] != 0 && open != 0));
      free_[slot] = open & up_[slot];
    }
    KeepRoles(roles, records, n);
  }
  // The same records on another grid play the same (they fit it): the shapes serve that grid
  // from now on.
  roles.gridWidth = width;
  roles.gridHeight = height;
  roles.gridLayers = layers;
  lastLayout_ = static_cast<int>(layout - layouts_.data());
  return true;
}

void PlainTrial::Start(int n) {
  layouts_[static_cast<size_t>(layout_ - layouts_.data())].roles.serial = ++serials_;
  count_ = n;
  alive_ = n - (layout_->fence >= 0);  // the fence stays
  removedCount_ = 0;
  std::memcpy(counts_.data(), layout_->startCounts.data(), sizeof(uint32_t) * static_cast<size_t>(n));
  std::memset(free_.data() + n, 0, 64);
}

template <typename Occupant>
PlainTrial::Layout& PlainTrial::LayoutOf(int n, const Occupant& occupant) {
  for (Layout& kept : layouts_) {
    if (kept.count == n &&
        std::memcmp(kept.key.data(), places_.data(), sizeof(uint32_t) * static_cast<size_t>(n)) == 0) {
      layout_ = &kept;
      return kept;
    }
  }
  Layout& layout = layouts_[static_cast<size_t>(nextLayout_)];
  nextLayout_ = (nextLayout_ + 1) % KeptLayouts;
  layout.count = n;
  layout.roles.kept = false;
  std::memcpy(layout.key.data(), places_.data(), sizeof(uint32_t) * static_cast<size_t>(n));
  layout.plain = BuildLayout(layout, places_, n, occupant);
  layout_ = &layout;
  return layout;
}

template <typename Occupant>
bool PlainTrial::BuildLayout(Layout& layout, const std::array<uint32_t, Capacity>& places, int n,
                             const Occupant& occupant) {
  auto xOf = [&](int i) { return static_cast<int>(places[static_cast<size_t>(i)] & 0xFF); };
  auto yOf = [&](int i) { return static_cast<int>((places[static_cast<size_t>(i)] >> 8) & 0xFF); };
  auto lOf = [&](int i) { return static_cast<int>((places[static_cast<size_t>(i)] >> 16) & 0xFF); };
  auto sizeOf = [&](int i) { return ((places[static_cast<size_t>(i)] >> 24) & 1) != 0 ? 4 : 2; };
  auto spanOf = [&](int i) {
    return (places[static_cast<size_t>(i)] >> 25) != 0 ? Config::FenceLayer : Config::NormalLayer;
  };
  // A tile's own cells must hold it: overlapping tiles clear each other's cells on leaving.
  layout.fence = -1;
  for (int i = 0; i < n; ++i) {
    const int size = sizeOf(i);
    for (int s = 0; s < spanOf(i); ++s)
      for (int k = 0; k < size * size; ++k)
        if (occupant(xOf(i) + k % size, yOf(i) + k / size, lOf(i) + s) != i) return false;
    if (spanOf(i) == Config::FenceLayer) {
      if (layout.fence >= 0) return false;
      layout.fence = i;
    }
  }

  // Each tile's entries: its neighbours in the order a removal collects them (the side cells
  // as the tile lists them, cell by cell, then the cells below, row by row), once each.
  struct Side {
    int cell, dx, dy;
  };
  static constexpr Side small[] = {{0, -1, 0}, {0, 0, -1}, {1, 0, -1}, {1, 1, 0},
                                   {2, -1, 0}, {2, 0, 1},  {3, 0, 1},  {3, 1, 0}};
  static constexpr Side big[] = {{0, -1, 0}, {0, 0, -1}, {1, 0, -1},  {2, 0, -1}, {3, 0, -1}, {3, 1, 0},
                                 {7, 1, 0},  {11, 1, 0}, {12, -1, 0}, {12, 0, 1}, {4, -1, 0}, {8, -1, 0},
                                 {15, 0, 1}, {15, 1, 0}, {13, 0, 1},  {14, 0, 1}};
  uint16_t next = 0;
  for (int j = 0; j < n; ++j) {
    const int x = xOf(j);
    const int y = yOf(j);
    const int l = lOf(j);
    const int size = sizeOf(j);
    layout.firstEntry[static_cast<size_t>(j)] = next;
    auto add = [&](int cx, int cy, int layer) {
      const int slot = occupant(cx, cy, layer);
      if (slot == -2) return false;
      if (slot < 0 || slot == j) return true;
      bool known = false;
      for (uint16_t e = layout.firstEntry[static_cast<size_t>(j)]; e < next; ++e)
        known |= layout.entries[e].slot == static_cast<uint32_t>(slot);
      if (!known) layout.entries[next++] = {0, static_cast<uint32_t>(slot)};
      return true;
    };
    for (const Side& side : size == 2 ? std::span<const Side>(small) : std::span<const Side>(big))
      if (!add(x + side.cell % size + side.dx, y + side.cell / size + side.dy, l)) return false;
    layout.firstBelow[static_cast<size_t>(j)] = next;
    if (l > 0)
      for (int k = 0; k < size * size; ++k)
        if (!add(x + k % size, y + k / size, l - 1)) return false;
  }
  layout.firstEntry[static_cast<size_t>(n)] = next;
  for (int j = 0; j < n; ++j) {
    uint8_t touches = 0;
    for (uint16_t e = layout.firstEntry[static_cast<size_t>(j)]; e < layout.firstEntry[static_cast<size_t>(j) + 1]; ++e)
      touches |= static_cast<uint8_t>(static_cast<int>(layout.entries[e].slot) == layout.fence);
    layout.touchesFence[static_cast<size_t>(j)] = touches;
  }

  // The cells each tile's free rule reads, and whose leaving lowers which count (the fence
  // never leaves).
  auto lower = [&](int reader, int owner, uint32_t delta) {
    if (owner == layout.fence) return true;
    for (uint16_t e = layout.firstEntry[static_cast<size_t>(owner)];
         e < layout.firstEntry[static_cast<size_t>(owner) + 1]; ++e) {
      if (layout.entries[e].slot == static_cast<uint32_t>(reader)) {
        layout.entries[e].delta += delta;
        return true;
      }
    }
    return false;
  };
  for (int i = 0; i < n; ++i) {
    const int x = xOf(i);
    const int y = yOf(i);
    const int l = lOf(i);
    uint32_t counts = 0;
    auto read = [&](int cx, int cy, int layer, uint32_t delta) {
      const int owner = occupant(cx, cy, layer);
      if (owner == -1) return true;
      counts += delta;
      return owner >= 0 && lower(i, owner, delta);
    };
    const int size = sizeOf(i);
    const int above = l + spanOf(i);
    bool known = true;
    for (int k = 0; k < size * size; ++k) known &= read(x + k % size, y + k / size, above, Above);
    for (int k = 0; k < size; ++k) {
      known &= read(x - 1, y + k, l, Left);
      known &= read(x + size, y + k, l, Right);
      // Only four-sided wraps read these, but the layout does not know the roles.
      known &= read(x + k, y + size, l, Top);
      known &= read(x + k, y - 1, l, Bottom);
    }
    if (!known) return false;
    layout.startCounts[static_cast<size_t>(i)] = counts;
  }
  BuildBelow(layout, places, n);
  return true;
}

}  // namespace Mahjong
