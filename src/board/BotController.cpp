#include "board/BotController.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "base/Extensions.h"
#include "board/AffectedTilesInfo.h"
#include "board/MapData.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TileUtils.h"

namespace Mahjong {

namespace {

bool HasObjective(const Tile* t) { return t->objectiveType != ObjectiveType::None; }
bool HasBlocker(const Tile* t) { return t->blockerType != BlockerType::None; }
bool IsFrozen(const Tile* t) { return t->blockerType == BlockerType::Frozen; }

// The scan of one step visits every pair (a, b), a before b, and keeps: the first objective
// pair, the last blocker pair, the last plain pair. The searches below find exactly those
// without visiting every pair: the first objective pair by a forward scan, the last blocker
// pair by a backward scan that stops at its first hit. The cheap field tests come before
// CanMatch, which has no side effects.

bool IsObjectivePair(const Tile* a, const Tile* b) {
  return (HasObjective(a) || HasObjective(b)) && !(IsFrozen(a) && IsFrozen(b));
}

bool IsBlockerPair(const Tile* a, const Tile* b) {
  if (IsFrozen(a) && IsFrozen(b)) return true;
  return !HasObjective(a) && !HasObjective(b) && (HasBlocker(a) || HasBlocker(b));
}

// Between two choosable tiles with neither objective nor blocker, CanMatch comes down to the
// power-ups and the kind rule; this key folds both in, so the plain pairs are found by
// comparing integers: equal keys match, except the two that never match anything. The kinds'
// classes never take those two values.
constexpr int64_t NeverMatches = TileUtils::NoClass;
constexpr int64_t NotPlain = TileUtils::NoClass + 1;

int64_t PlainKey(const Tile& t) {
  if (HasObjective(&t) || HasBlocker(&t)) return NotPlain;
  if (t.powerupType != PowerupType::None) return NeverMatches;
  return TileUtils::MatchClass(t.type);
}

// The last plain pair by comparing every pair from the end; the fallback for kinds the table
// below has no slot for.
bool ScanLastPlain(const int64_t* keys, int n, int& outI, int& outJ) {
  for (int i = n - 2; i >= 0; --i) {
    const int64_t key = keys[i];
    if (key == NeverMatches || key == NotPlain) continue;
    for (int j = n - 1; j > i; --j) {
      if (keys[j] == key) {
        outI = i;
        outJ = j;
        return true;
      }
    }
  }
  return false;
}

// Each self-destructive tile leaves alone (through remove) and its own effects run before the
// next one: a panda freed by a panda leaves in the same step. changed is told of every heir
// of a chameleon.
template <typename RemoveAlone, typename Changed>
void HandleEffects(AffectedTilesInfo& info, const RemoveAlone& remove, const Changed& changed) {
  for (size_t i = 0; i < info.selfDestructiveTiles.size(); ++i) {
    AffectedTilesInfo next = remove(info.selfDestructiveTiles[i]);
    HandleEffects(next, remove, changed);
  }
  info.selfDestructiveTiles.clear();
  for (const CharmeleonInfo& handOver : info.charmeleonTiles) {
    if (handOver.next == nullptr) continue;
    handOver.next->objectiveType = ObjectiveType::CharmeleonTile;
    handOver.next->RefreshView();
    changed(handOver.next);
  }
}

int CountBits(uint64_t v) {
#if defined(__x86_64__) && !defined(__POPCNT__)
  // Without the popcnt instruction std::popcount calls a library routine.
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((v * 0x0101010101010101ull) >> 56);
#else
  return std::popcount(v);
#endif
}

template <size_t N>
bool HasBit(const std::array<uint64_t, N>& bits, int slot) {
  return (bits[static_cast<size_t>(slot >> 6)] >> (slot & 63)) & 1;
}

template <size_t N>
void SetBit(std::array<uint64_t, N>& bits, int slot, bool on) {
  uint64_t& word = bits[static_cast<size_t>(slot >> 6)];
  word = (word & ~(uint64_t{1} << (slot & 63))) | (static_cast<uint64_t>(on) << (slot & 63));
}

}  // namespace

// The same pair in one walk from the end: the first tile whose key was already met is the
// latest tile with a partner after it, and the tile met first with that key (the latest one)
// is its partner.
bool BotController::FindLastPlain(const int64_t* keys, int n, int& outI, int& outJ) {
  const int singles = TileUtils::MaxSingleIndex;
  if (singles + 2 > SeenSlots) return ScanLastPlain(keys, n, outI, outJ);
  if (++seenStamp_ == 0) {
    seenAt_.fill({0, 0});
    seenStamp_ = 1;
  }
  for (int i = n - 1; i >= 0; --i) {
    const int64_t key = keys[i];
    if (key == NeverMatches || key == NotPlain) continue;
    // The classes of the kinds and groups are 0 .. singles + 1; a negative kind has no slot.
    if (key < 0 || key >= singles + 2) return ScanLastPlain(keys, n, outI, outJ);
    const int slot = static_cast<int>(key);
    Seen& seen = seenAt_[slot];
    if (seen.stamp == seenStamp_) {
      outI = i;
      outJ = seen.index;
      return true;
    }
    seen = {seenStamp_, i};
  }
  return false;
}

BotController::BotController()
    : availableTiles(TileController::TileCapacity),
      scratch_(std::make_unique_for_overwrite<Scratch>()),
      plain_(std::make_unique_for_overwrite<PlainTrial>()) {
  static_assert(Capacity == TileController::TileCapacity);
}

bool BotController::PlayDump(TileController& tileController, int& move) {
  if (plain_->Begin(tileController)) return plain_->PlayDump(move);
  int steps = 0;
  BeginGame(tileController);
  for (;;) {
    availableTiles.Resize(0);
    if (tileController.IsWin()) {
      move = 1 + steps;
      return true;
    }
    GatherTracked(false);
    if (!FindMatchedTiles(tileController, true)) {
      move = -1;
      return false;
    }
    ++steps;
  }
}

bool BotController::PlayDump(TileController& tileController) {
  int move = 0;
  return PlayDump(tileController, move);
}

bool BotController::PlaySmart(TileController& tileController) {
  if (plain_->Begin(tileController)) return plain_->PlaySmart();
  BeginGame(tileController);
  for (;;) {
    availableTiles.Resize(0);
    if (tileController.IsWin()) return true;
    GatherTracked(true);
    if (!FindMatchedTiles(tileController, false)) return false;
  }
}

void BotController::PlaySmartWhileDrawing(TileController& tileController) {
  if (plain_->Begin(tileController)) {
    plain_->PlaySmart(true);
    return;
  }
  BeginGame(tileController);
  for (;;) {
    availableTiles.Resize(0);
    if (tileController.objectiveTileNb <= 0) return;
    GatherTracked(true);
    if (!FindMatchedTiles(tileController, false)) return;
  }
}

bool BotController::PlayBand(TileController& tileController, TileData* const* records, int n, bool whileDrawing) {
  if (std::optional<bool> won = plain_->PlayRecords(tileController, records, n, whileDrawing)) return *won;
  tileController.Init(records, n);
  bool won = false;
  if (whileDrawing)
    PlaySmartWhileDrawing(tileController);
  else
    won = PlaySmart(tileController);
  tileController.Clear(true);
  return won;
}

bool BotController::PlayMap(TileController& tileController, const MapData& map, int length, uint64_t* shapes) {
  if (std::optional<bool> won = plain_->PlayMap(tileController, map, length, shapes)) return *won;
  tileController.Init(map, length, false, false);
  return PlaySmart(tileController);
}

bool BotController::PlayDumpMap(TileController& tileController, const MapData& map, int length, int& move, int& left) {
  if (std::optional<bool> won = plain_->PlayDumpMap(tileController, map, length, move, left)) return *won;
  tileController.Init(map, length, false, false);
  const bool won = PlayDump(tileController, move);
  left = tileController.GetTiles().Count();
  tileController.Clear(true);
  return won;
}

bool BotController::FindSmart(TileController& tileController, Tile*& tile1, Tile*& tile2) {
  availableTiles.Clear();
  GatherAvailableReversed(tileController);
  const int n = availableTiles.Count();
  Tile* const* list = availableTiles.Data();
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (tileController.CanMatch(*list[i], *list[j])) {
        tile1 = list[i];
        tile2 = list[j];
        return true;
      }
    }
  }
  tile1 = nullptr;
  tile2 = nullptr;
  return false;
}

void BotController::HandleAfftected(TileController& tileController, AffectedTilesInfo& info, Tile*, Tile*) {
  HandleEffects(
      info, [&tileController](Tile* tile) { return tileController.Remove(tile, nullptr, true); }, [](const Tile*) {});
}

void BotController::HandleTracked(TileController& tileController, AffectedTilesInfo& info) {
  HandleEffects(
      info, [this, &tileController](Tile* tile) { return RemoveTracked(tileController, tile, nullptr); },
      [this](const Tile* tile) { Track(tile); });
}

void BotController::GatherAvailableReversed(const TileController& tileController) {
  const FixedList<Tile*>& tiles = tileController.GetTiles();
  Tile* const* src = tiles.Data();
  for (int i = tiles.Count() - 1; i >= 0; --i)
    if (src[i]->CanChoose()) availableTiles.Add(src[i]);
}

void BotController::BeginGame(const TileController& tileController) {
  const FixedList<Tile*>& tiles = tileController.GetTiles();
  const int n = tiles.Count();
  Tile* const* src = tiles.Data();
  slotWords_ = (n + 63) / 64;
  // Resync's work for slots 0 .. n-1 in order: the words are built in registers.
  bool flip = false;
  flipCount_ = 0;
  for (int w = 0; w < slotWords_; ++w) {
    uint64_t choosable = 0;
    uint64_t objective = 0;
    uint64_t blocker = 0;
    const int end = std::min(n, w * 64 + 64);
    for (int i = w * 64; i < end; ++i) {
      Tile* tile = src[i];
      tile->botSlot_ = i;
      scratch_->slotTiles[i] = tile;
      scratch_->slotKeys[i] = PlainKey(*tile);
      const int bit = i & 63;
      choosable |= static_cast<uint64_t>(tile->CanChoose()) << bit;
      objective |= static_cast<uint64_t>(HasObjective(tile)) << bit;
      blocker |= static_cast<uint64_t>(HasBlocker(tile)) << bit;
      if (tile->blockerType == BlockerType::Flip) {
        flip = true;
        scratch_->flipSlots[flipCount_++] = i;
      }
    }
    const size_t word = static_cast<size_t>(w);
    alive_[word] = end - w * 64 == 64 ? ~uint64_t{0} : (uint64_t{1} << (end - w * 64)) - 1;
    choosable_[word] = choosable;
    objective_[word] = objective;
    blocker_[word] = blocker;
  }
  hasFlip_ = flip;
}

void BotController::Resync(const TileController& tileController) {
  const FixedList<Tile*>& tiles = tileController.GetTiles();
  for (Bits* bits : {&choosable_, &objective_, &blocker_}) std::fill(bits->begin(), bits->begin() + slotWords_, 0);
  bool flip = false;
  for (const Tile* tile : tiles) {
    Track(tile);
    flip |= tile->blockerType == BlockerType::Flip;
  }
  hasFlip_ = flip;
}

// As the board's Flip after a move: every free flip tile turns over. Only their choosability
// changes, so only they are read again.
void BotController::TurnFlipTiles() {
  for (int k = 0; k < flipCount_; ++k) {
    const int slot = scratch_->flipSlots[k];
    if (!HasBit(alive_, slot)) continue;
    Tile* tile = scratch_->slotTiles[slot];
    if (tile->blockerType == BlockerType::Flip && !tile->IsBlock()) tile->Flip(true);
    SetBit(choosable_, slot, tile->CanChoose());
  }
}

void BotController::Track(const Tile* tile) {
  const int slot = tile->botSlot_;
  SetBit(choosable_, slot, tile->CanChoose());
  SetBit(objective_, slot, HasObjective(tile));
  SetBit(blocker_, slot, HasBlocker(tile));
  scratch_->slotKeys[slot] = PlainKey(*tile);
}

void BotController::Forget(const Tile* tile) {
  SetBit(alive_, tile->botSlot_, false);
  SetBit(choosable_, tile->botSlot_, false);
}

int BotController::LiveIndex(int slot) const {
  const int word = slot >> 6;
  int index = CountBits(alive_[static_cast<size_t>(word)] & ((uint64_t{1} << (slot & 63)) - 1));
  for (int w = 0; w < word; ++w) index += CountBits(alive_[static_cast<size_t>(w)]);
  return index;
}

bool BotController::AnyAvailable(const Bits& bits) const {
  uint64_t any = 0;
  for (int w = 0; w < slotWords_; ++w) any |= bits[static_cast<size_t>(w)] & choosable_[static_cast<size_t>(w)];
  return any != 0;
}

void BotController::GatherTracked(bool reverse) {
  Tile* const* slotTiles = scratch_->slotTiles;
  const int64_t* slotKeys = scratch_->slotKeys;
  Tile** list = availableTiles.Data();
  int64_t* keys = scratch_->keys;
  int n = 0;
  auto take = [&](int slot) {
    list[n] = slotTiles[slot];
    keys[n] = slotKeys[slot];
    ++n;
  };
  if (reverse) {
    for (int w = slotWords_ - 1; w >= 0; --w) {
      for (uint64_t bits = choosable_[static_cast<size_t>(w)]; bits != 0;) {
        const int top = 63 - std::countl_zero(bits);
        bits &= ~(uint64_t{1} << top);
        take(w * 64 + top);
      }
    }
  } else {
    for (int w = 0; w < slotWords_; ++w)
      for (uint64_t bits = choosable_[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1)
        take(w * 64 + std::countr_zero(bits));
  }
  availableTiles.Resize(n);  // at most the tiles of the board, so within the capacity
}

// The list shuffle of the available tiles, their keys moved alongside by the same draws.
void BotController::ShuffleAvailable() {
  Tile** list = availableTiles.Data();
  int64_t* keys = scratch_->keys;
  Extensions::ShuffleBy(availableTiles.Count(), [list, keys](int k, int last) {
    std::swap(list[k], list[last]);
    std::swap(keys[k], keys[last]);
  });
}

AffectedTilesInfo BotController::RemoveTracked(TileController& tileController, Tile* tile1, Tile* tile2) {
  // Before the removal: a destructive pool frees the removed tiles.
  const int at1 = LiveIndex(tile1->botSlot_);
  const int at2 = tile2 != nullptr ? LiveIndex(tile2->botSlot_) : -1;
  Forget(tile1);
  if (tile2 != nullptr) Forget(tile2);
  const bool fenceClosed = tileController.fence != nullptr && !tileController.isFenceOpen;
  AffectedTilesInfo info = tileController.RemoveKnown(tile1, at1, tile2, at2, true);
  if (fenceClosed && tileController.isFenceOpen) {
    Resync(tileController);  // the free ostriches anywhere on the board were marked
  } else {
    // A removal changes the free state of its affected tiles and, of their kinds, at most
    // drops a wrap.
    for (const Tile* tile : tileController.affected_) {
      if (HasBit(blocker_, tile->botSlot_))
        Track(tile);
      else
        SetBit(choosable_, tile->botSlot_, tile->CanChoose());
    }
  }
  return info;
}

// The last blocker pair by a backward scan that stops at its first hit. A tile without a
// blocker pairs here only with one that has: its partners are looked for among those alone,
// in the same order.
bool BotController::FindLastBlockerPair(const TileController& tc, Tile* const* list, int n, Tile*& outA, Tile*& outB) {
  int* blockers = scratch_->listMarked;
  int m = 0;
  for (int k = 0; k < n; ++k)
    if (HasBlocker(list[k])) blockers[m++] = k;
  for (int i = n - 2; i >= 0; --i) {
    Tile* a = list[i];
    if (HasBlocker(a)) {
      for (int j = n - 1; j > i; --j) {
        Tile* b = list[j];
        if (IsBlockerPair(a, b) && tc.CanMatch(*a, *b)) {
          outA = a;
          outB = b;
          return true;
        }
      }
    } else {
      for (int k = m - 1; k >= 0 && blockers[k] > i; --k) {
        Tile* b = list[blockers[k]];
        if (IsBlockerPair(a, b) && tc.CanMatch(*a, *b)) {
          outA = a;
          outB = b;
          return true;
        }
      }
    }
  }
  return false;
}

bool BotController::FindMatchedTiles(TileController& tileController, bool isDump) {
  if (isDump) ShuffleAvailable();
  const int n = availableTiles.Count();
  Tile* const* list = availableTiles.Data();
  const int64_t* keys = scratch_->keys;

  Tile* a = nullptr;
  Tile* b = nullptr;
  bool found = false;
  if (AnyAvailable(objective_)) {
    // A tile without an objective pairs here only with one that has: its partners are looked
    // for among those alone, in the same order.
    int* objectives = scratch_->listMarked;
    int m = 0;
    for (int k = 0; k < n; ++k)
      if (HasObjective(list[k])) objectives[m++] = k;
    int next = 0;  // the first objective place after i
    for (int i = 0; i < n && !found; ++i) {
      while (next < m && objectives[next] <= i) ++next;
      if (HasObjective(list[i])) {
        for (int j = i + 1; j < n; ++j) {
          if (IsObjectivePair(list[i], list[j]) && tileController.CanMatch(*list[i], *list[j])) {
            a = list[i];
            b = list[j];
            found = true;
            break;
          }
        }
      } else {
        for (int k = next; k < m; ++k) {
          Tile* other = list[objectives[k]];
          if (IsObjectivePair(list[i], other) && tileController.CanMatch(*list[i], *other)) {
            a = list[i];
            b = other;
            found = true;
            break;
          }
        }
      }
    }
  }
  if (!found && AnyAvailable(blocker_) && FindLastBlockerPair(tileController, list, n, a, b)) {
    if (IsFrozen(a) && IsFrozen(b)) {
      // Thawing is a step of its own: both stay on the board and nothing flips.
      std::optional<AffectedTilesInfo> info = tileController.RemoveFrozen(a, b);
      Track(a);  // thawed, and marked when it is an animal that leaves
      Track(b);
      if (info) HandleTracked(tileController, *info);
      return true;
    }
    found = true;
  }
  if (!found) {
    int i = 0;
    int j = 0;
    found = FindLastPlain(keys, n, i, j);
    if (found) {
      a = list[i];
      b = list[j];
    }
  }
  if (!found) return false;

  AffectedTilesInfo info = RemoveTracked(tileController, a, b);
  HandleTracked(tileController, info);
  if (hasFlip_) TurnFlipTiles();
  return true;
}

}  // namespace Mahjong
