/*
 * Builds maps for one row by repeated random attempts. Each attempt lays tiles layer by layer with
 * their mirror images, then SpecialPhase gives out objectives, blockers and powerups, and a layout
 * that passes goes to the win-rate test; maps won at least once go to the sink. Tile order matters
 * throughout: layers follow one another in the tile list and layerInfo_ marks where each begins. A
 * finished bottom layer may be stored and reused by later attempts until a hit, the reuse limit or
 * a big tile drops it.
 */
#include "creator/LevelGenerator.h"

#include <fmt/format.h>
#include <cmath>

#include "base/Log.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Utils.h"

namespace Mahjong {
namespace {

// Y mirrors left and right (x changes), X mirrors bottom and top (y changes), and XY does both, so
// one tile can stand for up to four.
bool HasY(Symmetry s) { return s == Symmetry::Y || s == Symmetry::XY; }
bool HasX(Symmetry s) { return s == Symmetry::X || s == Symmetry::XY; }

bool SideBlocked(const Tile& t, Direction d) {
  switch (d) {
    case Direction::Left: return t.IsBlockLeft();
    case Direction::Top: return t.IsBlockTop();
    case Direction::Right: return t.IsBlockRight();
    case Direction::Bottom: return t.IsBlockBottom();
  }
  return false;
}

// A SplitMix64 step: neighbouring inputs such as attempts 0 and 1 give unrelated outputs. The
// arithmetic is unsigned, so overflow just wraps.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

// Row sizes count small tiles and the board counts cells, two per tile each way. A small tile on
// the mirror line has x = width - 1: a width of 8 gives 16 cells and centre 7, covering cells 7
// and 8.
LevelGenerator::LevelGenerator(const MainMapInfo& row, WinRateFn test, MapSinkFn sink)
    : lvId_(row.lvId),
      width_(row.width),
      height_(row.height),
      totalLayer_(row.layer),
      amount_(row.amount),
      oddPriority_(row.oddPriority),
      baseFill_(row.fillRate),
      winRate_(row.winRate),
      symmetry_(row.symmetry),
      playMode_(row.mode),
      star1_(row.star1),
      star2_(row.star2),
      star3_(row.star3),
      test_(std::move(test)),
      sink_(std::move(sink)),
      boardWidth_(row.width * 2),
      boardHeight_(row.height * 2),
      baseSquare_(row.width * 2 * row.height * 2),
      centerX_(row.width - 1),
      centerY_(row.height - 1),
      candidates_(Config::MaxWidth * Config::MaxHeight),
      storedBottom_(StoredBottomCapacity) {
  // The controller refers to the board and the pool, so both are made before it.
  board_ = std::make_unique<BoardController>(boardWidth_, boardHeight_, totalLayer_);
  pool_ = std::make_unique<PoolController>(false, false);
  tiles_ = std::make_unique<TileController>(*board_, *pool_);
  service_.Init(row.objectiveData, row.blockerData, row.powerupData);
  cachedData_.tiles.reserve(TileController::TileCapacity);
}

// The second argument is the number of tiles a small tile rests on: priority 3 wants 1, priority 2
// wants 2 or 3, and priority 1 wants 4.
bool LevelGenerator::CheckOddPriority(int oddPriority, int diff) {
  return (oddPriority == 3 && diff == 1) || (oddPriority == 2 && (diff == 2 || diff == 3)) ||
         (oddPriority == 1 && diff == 4);
}

// Depends only on the row's seed and the index, so an attempt's test seed does not shift with the
// random draws made before it.
uint64_t LevelGenerator::AttemptSeed(uint64_t rowSeed, int attemptIndex) {
  return Mix(rowSeed ^ Mix(static_cast<uint64_t>(attemptIndex) + 0x51ED27ull));
}

RowReport LevelGenerator::GenerateCurrentMap(int buildCount) {
  RowReport report;
  // Seeding the shared generator and dropping what outlives an attempt (the last hit, the file
  // index, the stored bottom) starts every run from the same state.
  Utils::Rand().Seed(seed);
  fenceDoorDir_ = Direction::Bottom;
  lastHit_ = false;
  fileIndex_ = 0;
  DropStored();
  pool_->Refresh();
  for (int a = 0; a < buildCount; ++a) {
    AttemptEnd end = Attempt(a, report);
    if (onAttempt) onAttempt(end);
  }
  return report;
}

AttemptEnd LevelGenerator::Attempt(int attemptIndex, RowReport& report) {
  ++report.attempts;
  tiles_->Clear(true);
  currentSquare_ = 0;
  remain_ = amount_;
  currentLayer_ = 0;
  bottomComplete_ = false;
  firstStepOfLayer_ = true;
  layerInfo_.fill(0);
  unsymDiagObjectives_.clear();
  unsymLineObjectives_.clear();
  // The counter moves only while a bottom is stored, so one bottom serves at most MaxBottomReuse
  // later attempts.
  if (baseStored_ && ++reuseCounter_ > MaxBottomReuse) DropStored();
  service_.Refresh();
  // Lies far enough off the board that no tile counts as near the fence in SpecialPhase. It also
  // tells the validity check that no fence was laid.
  service_.fenceTileGrid = {-Config::MaxWidth, -Config::MaxHeight};
  if (service_.HasFence()) {
    int x = Utils::Rand().Next(boardWidth_ - 4);
    int y = Utils::Rand().Next(boardHeight_ - 4);
    // Symmetry needs the fence in the middle: on 16 cells x is (16 - 4) / 2 = 6, which leaves 6
    // cells on either side of a 4-cell fence.
    if (HasY(symmetry_)) x = (boardWidth_ - 4) / 2;
    if (HasX(symmetry_)) y = (boardHeight_ - 4) / 2;
    if (boardWidth_ >= 4 && boardHeight_ >= 4) {
      // The fence goes down before any other tile, because SpecialPhase takes tiles[0] for it. It
      // bypasses AddTile, so it uses up neither the amount nor the fill.
      tiles_->AddFence(x, y, 0, Config::FenceSize, Config::FenceSize);
      service_.fenceTileGrid = {x, y};
    }
  }

  AttemptEnd end;
  // LayTiles also returns true when it runs out of steps or layers, so the result is checked here.
  // The amount must come out exactly: with 1 tile left, a mirrored pair makes it -1 and the layout
  // fails.
  bool valid = LayTiles() && remain_ == 0 && currentLayer_ == totalLayer_ - 1 && service_.currentBigTileNb == 0 &&
               (!service_.HasFence() || service_.fenceTileGrid.x >= 0);
  if (!valid) {
    lastHit_ = false;
    ++report.layoutsFailed;
    end = AttemptEnd::LayoutFailed;
  } else if (auto reason = SpecialPhase()) {
    ++report.discarded;
    ++report.discardedFor[static_cast<int>(*reason)];
    end = AttemptEnd::Discarded;
  } else {
    auto& live = tiles_->GetTiles();
    CreateData(live, live.Count());
    TestInfo info = test_(cachedData_, live.Count(), testWinRateTime, AttemptSeed(seed, attemptIndex));
    ++report.tested;
    double ratio = testWinRateTime > 0 ? static_cast<double>(info.totalWin) / testWinRateTime : 0.0;
    end = AttemptEnd::Tested;
    // Any map won at least once is written, whether or not it meets the wanted rate; the hit is
    // judged separately below.
    if (ratio > 0) {
      ExtraMapInfo extra;
      extra.mapId = lvId_;
      extra.reward = coinReward_;
      extra.star1 = star1_;
      extra.star2 = star2_;
      extra.star3 = star3_;
      extra.playMode = playMode_;
      extra.fenceDir = fenceDoorDir_;
      int percent = WinPercent(info.totalWin, testWinRateTime);
      std::string path = sink_(extra, percent, live, live.Count(), fileIndex_);
      report.maps.push_back({path, fileIndex_, percent, info});
      ++fileIndex_;
      end = AttemptEnd::Written;
    }
    lastHit_ = winRate_ - Tolerance < ratio && ratio < winRate_ + Tolerance;
    // After a hit the next attempt gets a fresh bottom layer instead of another map on the same
    // one.
    if (lastHit_) {
      ++report.hits;
      DropStored();
    }
  }
  if (!keepLastBoard) tiles_->Clear(true);
  return end;
}

// The small eps keeps a fill that lies exactly on the window's edge from being lost to rounding.
// Fill is in cells: 48 small tiles on 16 x 16 cells give 192 / 256 = 0.75.
bool LevelGenerator::FillInWindow() const {
  double fill = static_cast<double>(currentSquare_) / baseSquare_;
  constexpr double eps = 1e-6;
  return fill >= baseFill_ - Tolerance - eps && fill <= baseFill_ + Tolerance + eps;
}

void LevelGenerator::GoUp() {
  ++currentLayer_;
  // Records the index of the new layer's first tile, so layer n runs from layerInfo_[n] up to
  // layerInfo_[n + 1]. Past the top layer there is no entry to write.
  if (currentLayer_ < totalLayer_) layerInfo_[currentLayer_] = tiles_->GetTiles().Count();
  firstStepOfLayer_ = true;
}

// Positions are enough: LayTiles stores a bottom only when the map has no big tile, and lays it
// again with small ones.
void LevelGenerator::StoreBottom() {
  storedBottom_.Clear();
  for (Tile* t : tiles_->GetTiles()) {
    // The fence is laid anew by every attempt, so it stays out of the stored layer.
    if (t->gridL != 0 || t->objectiveType == ObjectiveType::FenceTile) continue;
    if (storedBottom_.Count() < storedBottom_.MaxLength()) storedBottom_.Add({t->gridX, t->gridY, t->gridL});
  }
  baseStored_ = true;
  reuseCounter_ = 0;
}

void LevelGenerator::DropStored() {
  storedBottom_.Clear();
  baseStored_ = false;
  reuseCounter_ = 0;
}

bool LevelGenerator::AddTile(int x, int y, int layer, int w, int h) {
  ObjectiveType objective = ObjectiveType::None;
  // Only this branch checks for room; for small tiles the caller must have done so. The amount
  // left is not checked either and may drop below 0, which Attempt rejects.
  if (service_.canPlaceBigTile) {
    if (!board_->IsAvailableAt(x, y, layer, w, h)) return false;
    if (ObjectiveData* o = service_.Place(x, y, layer, w, h)) {
      objective = o->type;
    } else {
      // The tile is still laid, without an objective, and SpecialPhase then discards the attempt.
      service_.isBigTilesOk = false;
    }
  }
  tiles_->AddTile(x, y, layer, w, h, 0, objective, BlockerType::None, PowerupType::None, true, 0);
  currentSquare_ += w * h;
  --remain_;
  return true;
}

bool LevelGenerator::LayWithMirrors(int x, int y, int size) {
  const int layer = currentLayer_;
  auto layable = [&](int px, int py) {
    return board_->IsAvailableAt(px, py, layer, size, size) &&
           (layer == 0 || board_->HasBaseAt(px, py, layer - 1, size, size));
  };
  if (!AddTile(x, y, layer, size, size)) return false;
  // On 16 cells a small tile at x 3 has its image at 11, and one at 7 is its own image and is laid
  // once. A big tile at 5 has its image at 7, overlaps it and ends the attempt.
  int xs = boardWidth_ - size - x;
  int ys = boardHeight_ - size - y;
  // A mirror image that cannot be laid (overlap or no support) ends the attempt.
  if (HasY(symmetry_) && xs != x && !(layable(xs, y) && AddTile(xs, y, layer, size, size))) return false;
  if (HasX(symmetry_) && ys != y && !(layable(x, ys) && AddTile(x, ys, layer, size, size))) return false;
  if (symmetry_ == Symmetry::XY && xs != x && ys != y && !(layable(xs, ys) && AddTile(xs, ys, layer, size, size))) {
    return false;
  }
  return true;
}

void LevelGenerator::CollectCandidates(int size) {
  candidates_.Clear();
  const int layer = currentLayer_;
  const bool big = size == Config::BigSize;
  // The ends are exclusive: on 16 cells a small tile's x runs from 0 to 13 and a big one's from 2
  // to 9. Above layer 0 a candidate also needs support from the layer below.
  const int start = big ? 2 : 0;
  const int endX = big ? boardWidth_ - 6 : boardWidth_ - 2;
  const int endY = big ? boardHeight_ - 6 : boardHeight_ - 2;
  for (int y = start; y < endY; ++y) {
    for (int x = start; x < endX; ++x) {
      if (!board_->IsAvailableAt(x, y, layer, size, size)) continue;
      if (layer > 0 && !board_->HasBaseAt(x, y, layer - 1, size, size)) continue;
      candidates_.Add({x, y});
    }
  }
}

// Looks under the four cells of a small tile and counts each supporting tile once: straight on top
// of one tile gives 1, across the corner of four gives 4. Needs a current layer above 0.
int LevelGenerator::CountTilesBelow(int x, int y) const {
  const Tile* seen[4] = {};
  int count = 0;
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const Node* node = board_->FindNodeAt(x + dx, y + dy);
      const Tile* t = node ? node->GetOccupied(currentLayer_ - 1) : nullptr;
      if (!t) continue;
      bool known = false;
      for (int i = 0; i < count; ++i) known = known || seen[i] == t;
      if (!known) seen[count++] = t;
    }
  }
  return count;
}

bool LevelGenerator::LayTiles() {
  for (int step = 0; step < MaxSteps && remain_ > 0 && currentLayer_ < totalLayer_; ++step) {
    if (!service_.HasBigTile()) {
      // Without big tiles the bottom layer has two shortcuts: laying the stored one again, or a
      // full grid when the fill is 1 or more. Both skip the random picks and the fill check.
      if (currentLayer_ == 0 && baseStored_ && !lastHit_) {
        for (const GridPos3& p : storedBottom_) {
          // A stored cell under this attempt's fence is left out.
          if (board_->IsAvailableAt(p.x, p.y, 0, Config::NormalSize, Config::NormalSize)) {
            AddTile(p.x, p.y, 0, Config::NormalSize, Config::NormalSize);
          }
        }
        GoUp();
        bottomComplete_ = true;
        continue;
      }
      // Runs on the first step after a new bottom is finished. A reused bottom is already marked
      // as stored, so its reuse counter is not reset here.
      if (bottomComplete_ && !baseStored_) StoreBottom();
      if (currentLayer_ == 0 && baseFill_ >= 1) {
        for (int y = 0; y + 1 < boardHeight_; y += 2) {
          for (int x = 0; x + 1 < boardWidth_; x += 2) {
            if (board_->IsAvailableAt(x, y, 0, Config::NormalSize, Config::NormalSize)) {
              AddTile(x, y, 0, Config::NormalSize, Config::NormalSize);
            }
          }
        }
        GoUp();
        bottomComplete_ = true;
        continue;
      }
    } else if (baseStored_) {
      DropStored();
    }

    if (firstStepOfLayer_) {
      // Decided once per layer: big tiles go first, and when none are left the layer goes on with
      // small ones.
      service_.canPlaceBigTile = service_.currentBigTileNb > 0;
      firstStepOfLayer_ = false;
    }
    if (service_.currentBigTileNb < 0) return false;
    if (service_.canPlaceBigTile && service_.currentBigTileNb == 0) service_.canPlaceBigTile = false;
    const int size = service_.canPlaceBigTile ? Config::BigSize : Config::NormalSize;

    CollectCandidates(size);
    const int count = candidates_.Count();
    if (count == 0) {
      if (size == Config::BigSize) service_.canPlaceBigTile = false;
      if (currentLayer_ == 0) {
        // A bottom layer with no room left must have its fill inside the window, or the attempt
        // fails. Higher layers may end at any fill.
        if (!FillInWindow()) return false;
        DebugLog(fmt::format("Current fill: {}", static_cast<double>(currentSquare_) / baseSquare_));
        bottomComplete_ = true;
      }
      GoUp();
      continue;
    }
    int pick = Utils::Rand().Next(count);
    if (currentLayer_ > 0 && size == Config::NormalSize && oddPriority_ > 0) {
      // The priority is a preference, not a rule: after ten unsuitable picks the next one is taken
      // unchecked, so laying cannot stall here.
      for (int tried = 0; tried < 10; ++tried) {
        const GridPos& c = candidates_.Data()[pick];
        if (CheckOddPriority(oddPriority_, CountTilesBelow(c.x, c.y))) break;
        pick = Utils::Rand().Next(count);
      }
    }
    const GridPos c = candidates_.Data()[pick];
    if (!LayWithMirrors(c.x, c.y, size)) return false;
    // The bottom ends as soon as the fill enters the window. If a mirrored set jumps over the
    // window, laying goes on until no room is left and the check above fails the attempt.
    if (currentLayer_ == 0 && FillInWindow()) {
      GoUp();
      bottomComplete_ = true;
    }
  }
  return true;
}

// Searches downwards from the given layer, so when that layer is empty at the cell it returns the
// next tile below, and null only when there is none.
Tile* LevelGenerator::FindTile(int x, int y, int layer) const {
  const Node* node = board_->FindNodeAt(x, y);
  if (!node) return nullptr;
  for (int l = layer; l >= 0; --l) {
    if (Tile* t = node->GetOccupied(l)) return t;
  }
  return nullptr;
}

// The order matters: objectives come first, then blockers, then powerups, which take only tiles
// free of both. An empty result means everything was placed; otherwise the reason names the first
// phase that failed.
std::optional<DiscardReason> LevelGenerator::SpecialPhase() {
  fenceDoorDir_ = static_cast<Direction>(Utils::Rand().Next(4));
  auto& tiles = tiles_->GetTiles();
  const int count = tiles.Count();
  if (service_.HasFence()) {
    const Tile& fence = *tiles[0];
    // The fence must be blocked on its door side and from above, or the map is discarded.
    if (!SideBlocked(fence, fenceDoorDir_) || !fence.IsBlockAbove()) return DiscardReason::Fence;
  }

  service_.buildType = SpecialBuildType::Base;
  for (int i = 0; i < count; ++i) {
    Tile& t = *tiles[i];
    if (t.width == Config::BigSize) {
      // Every big tile must be blocked on the left and the right; one that is not spoils the whole
      // attempt.
      if (!(t.IsBlockLeft() && t.IsBlockRight())) {
        service_.isBigTilesOk = false;
        break;
      }
      continue;
    }
    if (t.objectiveType == ObjectiveType::None && t.IsBlockLeft() && t.IsBlockRight() &&
        service_.GetCurrentSmallTile() > 0) {
      TestSpecialSmallTile(t);
    }
  }
  if (!service_.isBigTilesOk || service_.GetCurrentSmallTile() > 0) return DiscardReason::Base;

  service_.buildType = SpecialBuildType::Top;
  // Runs from the last tile down, so the highest layers are served first, and takes only tiles
  // enclosed on all four sides.
  for (int i = count - 1; i >= 0; --i) {
    Tile& t = *tiles[i];
    if (t.width == Config::NormalSize && t.objectiveType == ObjectiveType::None && t.IsBlockLeft() &&
        t.IsBlockRight() && t.IsBlockTop() && t.IsBlockBottom() && service_.GetCurrentSmallTile() > 0) {
      TestSpecialSmallTile(t);
    }
  }
  if (service_.GetCurrentSmallTile() > 0) return DiscardReason::Top;

  service_.buildType = SpecialBuildType::Mid;
  const GridPos f = service_.fenceTileGrid;
  for (int i = 0; i < count; ++i) {
    Tile& t = *tiles[i];
    bool nearFence = t.gridX >= f.x && t.gridX <= f.x + 4 && t.gridY >= f.y && t.gridY <= f.y + 4;
    // Only the upper layers count: with 5 layers from layer 2, with 4 layers from layer 1.
    if (t.width == Config::NormalSize && t.objectiveType == ObjectiveType::None && t.gridL >= (totalLayer_ - 1) / 2 &&
        !nearFence && service_.GetCurrentSmallTile() > 0) {
      TestSpecialSmallTile(t);
    }
  }
  if (service_.GetCurrentSmallTile() > 0) return DiscardReason::Mid;

  for (auto& b : service_.blockers) {
    ApplyBlocker(b);
    // Not zero covers both ways to fail: blockers left over when the draws gave up, and a negative
    // count when mirror images took more than there were.
    if (b.currentAmount != 0) return DiscardReason::Blocker;
  }
  for (auto& p : service_.powerups) {
    ApplyPowerup(p);
    if (p.currentAmount != 0) return DiscardReason::Powerup;
  }
  return std::nullopt;
}

// Gives the tile the waiting objective at the end of the list, which must not be empty, and takes
// the objective off the list with its last piece.
void LevelGenerator::UpdateUnsymTile(Tile& tile, std::vector<ObjectiveData*>& list) {
  ObjectiveData* o = list.back();
  tile.objectiveType = o->type;
  service_.AddCurrentSmallTile(-1);
  if (o->currentAmount == 1) list.pop_back();
  --o->currentAmount;
}

void LevelGenerator::AddSymTile(int x, int y, int layer) {
  ObjectiveData* o = service_.Place(x, y, layer, Config::NormalSize, Config::NormalSize);
  Tile* t = FindTile(x, y, layer);
  if (o && t) t->objectiveType = o->type;
}

// Places one objective with its mirror images. Pieces too few for a full mirrored set are put on a
// waiting list until a tile on a mirror line comes by, where fewer tiles already make a symmetric
// set.
void LevelGenerator::TestSpecialSmallTile(Tile& tile) {
  const int x = tile.gridX, y = tile.gridY, layer = tile.gridL;
  const int xs = boardWidth_ - Config::NormalSize - x;
  const int ys = boardHeight_ - Config::NormalSize - y;
  const bool onVertical = xs == x;  // on the left-right mirror line
  const bool onHorizontal = ys == y;

  if (!unsymDiagObjectives_.empty()) {
    ObjectiveData* o = unsymDiagObjectives_.back();
    // A tile on exactly one mirror line has a single image, so two pieces fill the pair. The tile
    // on both lines is its own image and takes one, so 3 waiting pieces can go as a pair and a
    // centre.
    if (o->currentAmount >= 2 && onVertical != onHorizontal) {
      if (Tile* other = FindTile(xs, ys, layer)) {
        other->objectiveType = o->type;
        --o->currentAmount;
        service_.AddCurrentSmallTile(-1);
        UpdateUnsymTile(tile, unsymDiagObjectives_);
        return;
      }
    }
    if (onVertical && onHorizontal && o->currentAmount >= 1) {
      UpdateUnsymTile(tile, unsymDiagObjectives_);
      return;
    }
  }
  if (!unsymLineObjectives_.empty()) {
    bool onLine = (symmetry_ == Symmetry::X && onHorizontal) || (symmetry_ == Symmetry::Y && onVertical);
    if (onLine) {
      UpdateUnsymTile(tile, unsymLineObjectives_);
      return;
    }
  }
  int pending = 0;
  for (auto* o : unsymDiagObjectives_) pending += o->currentAmount;
  for (auto* o : unsymLineObjectives_) pending += o->currentAmount;
  // Every piece still to place is waiting for a mirror line, so this tile stays plain.
  if (pending == service_.GetCurrentSmallTile()) return;

  ObjectiveData* o = service_.Place(x, y, layer, Config::NormalSize, Config::NormalSize);
  if (!o) return;
  // Place has already taken one piece, so fewer than 3 left cannot fill the other three places;
  // the piece is given back. Under XY, 6 pieces make one set of 4, and the last 2 wait for a line.
  if (symmetry_ == Symmetry::XY && o->currentAmount < 3) {
    unsymDiagObjectives_.push_back(o);
    o->isOk = true;
    ++o->currentAmount;
    service_.AddCurrentSmallTile(1);
    return;
  }
  // This was the last piece and has none left for its image, so it is given back to wait for a
  // tile on the mirror line.
  if ((symmetry_ == Symmetry::X || symmetry_ == Symmetry::Y) && o->currentAmount == 0) {
    unsymLineObjectives_.push_back(o);
    ++o->currentAmount;
    service_.AddCurrentSmallTile(1);
    return;
  }
  tile.objectiveType = o->type;
  if (HasY(symmetry_) && xs != x) AddSymTile(xs, y, layer);
  if (HasX(symmetry_) && ys != y) AddSymTile(x, ys, layer);
  if (symmetry_ == Symmetry::XY && xs != x && ys != y) AddSymTile(xs, ys, layer);
}

// A small tile on a mirror line is its own image: SetTileWithBlocker would find it again and count
// its blocker twice.
bool LevelGenerator::RejectedForBlocker(const Tile& t) const {
  return t.blockerType != BlockerType::None || t.width == Config::BigSize || (HasY(symmetry_) && t.gridX == centerX_) ||
         (HasX(symmetry_) && t.gridY == centerY_);
}

bool LevelGenerator::BlockerCondition(BlockerType type, const Tile& t) const {
  switch (type) {
    case BlockerType::Hidden: return t.IsBlockLeft() && t.IsBlockRight() && !t.IsBlockAbove();
    case BlockerType::NormalWrap: return t.IsBlockLeft() && t.IsBlockRight();
    case BlockerType::UpgradedWrap: return t.IsBlockLeft() && t.IsBlockRight() && t.IsBlockTop() && t.IsBlockBottom();
    default: return true;
  }
}

// Lowers both the blocker's total and the caller's quota for each tile given, and either may pass
// below 0. Under XY, 6 blockers go 6, 2, -2 when all images are found, and SpecialPhase discards
// the map.
void LevelGenerator::SetTileWithBlocker(Tile& tile, BlockerData& blocker, int& amount) {
  auto give = [&](Tile& t) {
    t.blockerType = blocker.type;
    --blocker.currentAmount;
    --amount;
  };
  give(tile);
  const int xs = boardWidth_ - tile.width - tile.gridX;
  const int ys = boardHeight_ - tile.height - tile.gridY;
  if (HasY(symmetry_)) {
    if (Tile* t = FindTile(xs, tile.gridY, tile.gridL)) give(*t);
  }
  if (HasX(symmetry_)) {
    if (Tile* t = FindTile(tile.gridX, ys, tile.gridL)) give(*t);
  }
  if (symmetry_ == Symmetry::XY) {
    if (Tile* t = FindTile(xs, ys, tile.gridL)) give(*t);
  }
}

void LevelGenerator::DrawBlockers(BlockerData& blocker, int from, int to, int amount) {
  auto& tiles = tiles_->GetTiles();
  int budget = BlockerBudget;
  int failures = 0;
  // Each refused tile costs 1 of the budget and each placement 2, so the loop ends even when no
  // tile fits. The range excludes its end, and an empty layer is skipped.
  while (amount > 0 && budget > 0 && to > from) {
    Tile& t = *tiles[Utils::Rand().Next(from, to)];
    if (RejectedForBlocker(t)) {
      --budget;
      continue;
    }
    // After MaxConditionFailures misses since the last placement the condition is waived, so a
    // layout with few fitting tiles still gets its blockers.
    if (failures < MaxConditionFailures && !BlockerCondition(blocker.type, t)) {
      ++failures;
      --budget;
      continue;
    }
    SetTileWithBlocker(t, blocker, amount);
    budget -= 2;
    failures = 0;
  }
}

void LevelGenerator::ApplyBlocker(BlockerData& blocker) {
  const int count = tiles_->GetTiles().Count();
  if (blocker.type == BlockerType::Hidden) {
    DrawBlockers(blocker, 0, count, blocker.maxAmount);
    return;
  }
  // Spreads the blockers evenly over the layers and draws the remainder from the whole board: 10
  // on 4 layers gives 2 per layer and 2 anywhere. Hidden ones are drawn from the whole board at
  // once.
  const int share = blocker.maxAmount / totalLayer_;
  for (int n = 0; n < totalLayer_; ++n) {
    // The layer bounds can be relied on because Attempt lets through only layouts that reached the
    // top layer.
    int to = n + 1 < totalLayer_ ? layerInfo_[n + 1] : count;
    DrawBlockers(blocker, layerInfo_[n], to, share);
  }
  const int rest = blocker.maxAmount - totalLayer_ * share;
  if (rest > 0) DrawBlockers(blocker, 0, count, rest);
}

// Powerups have no mirror images, so their count cannot pass below 0; a remainder means the budget
// ran out before enough plain tiles were drawn.
void LevelGenerator::DrawPowerups(PowerupData& powerup, int from, int to, int amount) {
  auto& tiles = tiles_->GetTiles();
  int budget = BlockerBudget;
  while (amount > 0 && budget > 0 && to > from) {
    Tile& t = *tiles[Utils::Rand().Next(from, to)];
    if (t.blockerType != BlockerType::None || t.objectiveType != ObjectiveType::None ||
        t.powerupType != PowerupType::None || t.width == Config::BigSize) {
      --budget;
      continue;
    }
    t.powerupType = powerup.type;
    --powerup.currentAmount;
    --amount;
    budget -= 2;
  }
}

void LevelGenerator::ApplyPowerup(PowerupData& powerup) {
  const int count = tiles_->GetTiles().Count();
  const int share = powerup.maxAmount / totalLayer_;
  for (int n = 0; n < totalLayer_; ++n) {
    int to = n + 1 < totalLayer_ ? layerInfo_[n + 1] : count;
    DrawPowerups(powerup, layerInfo_[n], to, share);
  }
  const int rest = powerup.maxAmount - totalLayer_ * share;
  if (rest > 0) DrawPowerups(powerup, 0, count, rest);
}

// Refills one buffer that all attempts share, so its contents last only until the next call. Every
// tile goes in with face 0.
void LevelGenerator::CreateData(const FixedList<Tile*>& tiles, int length) {
  cachedData_.tiles.resize(length);
  for (int i = 0; i < length; ++i) {
    const Tile& t = *tiles.Data()[i];
    cachedData_.tiles[i].Refresh(t.gridX, t.gridY, t.width, t.height, t.gridL, 0, t.objectiveType, t.blockerType,
                                 t.powerupType, true, 0);
  }
  cachedData_.fenceDir = fenceDoorDir_;
  cachedData_.playMode = playMode_;
}

}  // namespace Mahjong
