// The compact game's moves and players, and the board brought up to date at its end.

#include "board/PlainTrial.h"

#include <utility>

#include "base/Extensions.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"

namespace Mahjong {

bool PlainTrial::IsWin() const {
  if (playMode_ == PlayMode::Collect) return objectives_ == 0;
  return alive_ == 0;
}

uint32_t PlainTrial::NextStamp() {
  if (++stamp_ == 0) {
    seen_.fill({0, 0});
    seenChameleon_.fill({0, 0});
    seenAny_.fill({0, 0});
    seenSpecified_.fill({0, 0});
    stamp_ = 1;
  }
  return stamp_;
}

void PlainTrial::Remove(int tile1, int tile2) {
  for (int slot : {tile1, tile2}) {
    counts_[static_cast<size_t>(slot)] |= Gone;
    free_[static_cast<size_t>(slot)] = 0;
    removed_[static_cast<size_t>(removedCount_++)] = static_cast<uint16_t>(slot);
  }
  alive_ -= 2;
  objectives_ -= (chameleon_[static_cast<size_t>(tile1)] | animal_[static_cast<size_t>(tile1)]) +
                 (chameleon_[static_cast<size_t>(tile2)] | animal_[static_cast<size_t>(tile2)]);
  const Entry* begin1 = &layout_->entries[layout_->firstEntry[static_cast<size_t>(tile1)]];
  const Entry* end1 = &layout_->entries[layout_->firstEntry[static_cast<size_t>(tile1) + 1]];
  const Entry* begin2 = &layout_->entries[layout_->firstEntry[static_cast<size_t>(tile2)]];
  const Entry* end2 = &layout_->entries[layout_->firstEntry[static_cast<size_t>(tile2) + 1]];
  // Both tiles leave before any neighbour is checked again, as on the board. A count never
  // drops below zero (each occupied cell is taken off once), so the tiles that left are
  // lowered and checked too: that needs no branch, and they stay unchoosable.
  for (const Entry* e = begin1; e != end1; ++e) counts_[e->slot] -= e->delta;
  for (const Entry* e = begin2; e != end2; ++e) counts_[e->slot] -= e->delta;
  // The heirs are chosen before the neighbours are checked again, so a wrap that opens now is
  // still wrapped to them. The animals that may leave are looked for in the board's order.
  int affected = 0;
  if (hasObjective_ && (chameleon_[static_cast<size_t>(tile1)] | chameleon_[static_cast<size_t>(tile2)]) != 0)
    affected = HandOver(tile1, tile2);
  else if (hasLeavers_)
    affected = CollectLeavers(begin1, end1, begin2, end2);
  if (wrapsLeft_ > 0) {
    Recheck(begin1, end1);
    Recheck(begin2, end2);
  } else {
    for (const Entry* e = begin1; e != end1; ++e) free_[e->slot] = IsFree(counts_[e->slot]) & up_[e->slot];
    for (const Entry* e = begin2; e != end2; ++e) free_[e->slot] = IsFree(counts_[e->slot]) & up_[e->slot];
  }
  // The fence is checked among the affected tiles, before any animal is.
  const bool opened =
      fenceClosed_ &&
      (layout_->touchesFence[static_cast<size_t>(tile1)] | layout_->touchesFence[static_cast<size_t>(tile2)]) != 0 &&
      OpensFence();
  if (hasLeavers_) {
    PushLeavers(affected, opened);
    RemoveLeavers();
  }
}

bool PlainTrial::OpensFence() {
  if ((counts_[static_cast<size_t>(fence_)] & (door_ | 0xFFu)) != 0) return false;
  fenceClosed_ = false;
  leaveMask_ = LeavesOnceFree | Ostrich;
  return true;
}

void PlainTrial::StartFence(bool closed, Direction door) {
  fence_ = layout_->fence;
  fenceClosed_ = fence_ >= 0 && closed;
  leaveMask_ = fenceClosed_ ? LeavesOnceFree : LeavesOnceFree | Ostrich;
  switch (door) {
    case Direction::Left: door_ = 0xFFu * Left; break;
    case Direction::Top: door_ = 7u * Top; break;
    case Direction::Right: door_ = 0xFFu * Right; break;
    case Direction::Bottom: door_ = 7u * Bottom; break;
  }
}

void PlainTrial::PushLeavers(int n, bool fenceOpened) {
  auto mark = [this](uint16_t slot) {
    counts_[slot] |= Gone;
    free_[slot] = 0;
  };
  auto push = [this](uint16_t slot) { leaving_[static_cast<size_t>(leavingCount_++)] = slot; };
  if (!fenceOpened) {
    // Marked in the board's order, so the first leaves first: pushed from the last.
    for (int i = n - 1; i >= 0; --i) {
      const uint16_t slot = affected_[static_cast<size_t>(i)];
      if (!Leaves(slot)) continue;
      mark(slot);
      push(slot);
    }
    return;
  }
  // The affected animals are marked first and leave first; the ostriches the open fence lets
  // out are pushed below them.
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const uint16_t slot = affected_[static_cast<size_t>(i)];
    if (!Leaves(slot)) continue;
    mark(slot);
    affected_[static_cast<size_t>(m++)] = slot;
  }
  for (int slot = count_ - 1; slot >= 0; --slot) {
    const size_t at = static_cast<size_t>(slot);
    if (leaver_[at] != Ostrich || (counts_[at] & Gone) != 0 || FreeOf(at) == 0) continue;
    mark(static_cast<uint16_t>(slot));
    push(static_cast<uint16_t>(slot));
  }
  for (int i = m - 1; i >= 0; --i) push(affected_[static_cast<size_t>(i)]);
}

void PlainTrial::RemoveLeavers() {
  while (leavingCount_ > 0) RemoveAlone(leaving_[static_cast<size_t>(--leavingCount_)]);
}

int PlainTrial::CollectLeavers(const Entry* begin1, const Entry* end1, const Entry* begin2, const Entry* end2) {
  // The affected list holds each slot once, in the order of the entries, without those gone.
  int n = 0;
  auto add = [&](uint32_t slot) {
    if (leaver_[slot] == 0 || (counts_[slot] & Gone) != 0) return;
    for (int i = 0; i < n; ++i)
      if (affected_[static_cast<size_t>(i)] == slot) return;
    affected_[static_cast<size_t>(n++)] = static_cast<uint16_t>(slot);
  };
  for (const Entry* e = begin1; e != end1; ++e) add(e->slot);
  for (const Entry* e = begin2; e != end2; ++e) add(e->slot);
  return n;
}

void PlainTrial::RemoveAlone(int tile) {
  // Marked (gone and not choosable) when it was found free; its cells empty only now.
  const size_t t = static_cast<size_t>(tile);
  removed_[static_cast<size_t>(removedCount_++)] = static_cast<uint16_t>(tile | Alone);
  --alive_;
  objectives_ -= chameleon_[t] | animal_[t];
  const Entry* begin = &layout_->entries[layout_->firstEntry[t]];
  const Entry* end = &layout_->entries[layout_->firstEntry[t + 1]];
  for (const Entry* e = begin; e != end; ++e) counts_[e->slot] -= e->delta;
  const int affected = CollectLeavers(begin, end, end, end);
  if (wrapsLeft_ > 0)
    Recheck(begin, end);
  else
    for (const Entry* e = begin; e != end; ++e) free_[e->slot] = IsFree(counts_[e->slot]) & up_[e->slot];
  PushLeavers(affected, fenceClosed_ && layout_->touchesFence[t] != 0 && OpensFence());
}

void PlainTrial::Recheck(const Entry* begin, const Entry* end) {
  for (const Entry* e = begin; e != end; ++e) {
    const size_t slot = e->slot;
    const uint8_t open = FreeOf(slot);
    // A wrap still there opens for good at a check that finds it uncovered with both sides clear.
    if (wrap_[slot] != 0 && open != 0 && (counts_[slot] & Gone) == 0) {
      wrap_[slot] = 0;
      byKind_[slot] = 0;
      --wrapsLeft_;
      --blockers_;
      plainKeys_[slot] = chameleon_[slot] != 0 ? NeverMatches : keys_[slot];
      normal_[slot] = (chameleon_[slot] | animal_[slot] | unmatchable_[slot]) == 0;
    }
    free_[slot] = open & up_[slot];
  }
}

uint8_t PlainTrial::FreeOf(size_t slot) const {
  const uint32_t counts = counts_[slot];
  // A wrap needs both sides clear, a four-sided one all four.
  if (wrap_[slot] == 0) return IsFree(counts);
  return static_cast<uint8_t>((counts & (fourSided_[slot] != 0 ? ~0u : ~TopAndBottom)) == 0);
}

int PlainTrial::HandOver(int tile1, int tile2) {
  // As the board collects them: each removed tile's side neighbours still there, once each;
  // for a chameleon the whole list so far is shuffled and its heir chosen; then the tiles
  // below it. Both tiles have left and lowered their neighbours' counts by now, as both are
  // off their cells before the board collects.
  int n = 0;
  auto add = [&](uint32_t slot) {
    if ((counts_[slot] & Gone) != 0) return;
    for (int i = 0; i < n; ++i)
      if (affected_[static_cast<size_t>(i)] == slot) return;
    affected_[static_cast<size_t>(n++)] = static_cast<uint16_t>(slot);
  };
  int heirs[2] = {-1, -1};
  int removed[2] = {tile1, tile2};
  for (int r = 0; r < 2; ++r) {
    const size_t t = static_cast<size_t>(removed[r]);
    const int start = n;
    for (uint16_t e = layout_->firstEntry[t]; e < layout_->firstBelow[t]; ++e) add(layout_->entries[e].slot);
    if (chameleon_[t] != 0) {
      uint16_t* list = affected_.data();
      Extensions::ShuffleBy(n, [list](int k, int last) { std::swap(list[k], list[last]); });
      // Two chameleons of one pair never hand over to the same tile.
      const int taken = r == 1 ? heirs[0] : -1;
      for (int i = start; i < n; ++i) {
        const int candidate = affected_[static_cast<size_t>(i)];
        const size_t c = static_cast<size_t>(candidate);
        if (normal_[c] != 0 && (counts_[c] & 0xFFu) == 0 && candidate != taken) heirs[r] = candidate;
      }
      if (heirs[r] >= 0) ++objectives_;
    }
    for (uint16_t e = layout_->firstBelow[t]; e < layout_->firstEntry[t + 1]; ++e) add(layout_->entries[e].slot);
  }
  for (int heir : heirs) {
    if (heir < 0) continue;
    chameleonSlots_[static_cast<size_t>(chameleonCount_++)] = static_cast<uint16_t>(heir);
    normal_[static_cast<size_t>(heir)] = 0;
    chameleon_[static_cast<size_t>(heir)] = 1;
    plainKeys_[static_cast<size_t>(heir)] = NeverMatches;
  }
  return n;
}

void PlainTrial::TurnFlipTiles() {
  for (int k = 0; k < flipCount_; ++k) {
    const size_t slot = flipSlots_[static_cast<size_t>(k)];
    if ((counts_[slot] & Gone) != 0) continue;
    const uint8_t open = IsFree(counts_[slot]);
    up_[slot] ^= open;
    free_[slot] = open & up_[slot];
  }
}

void PlainTrial::Thaw(int tile) {
  const size_t slot = static_cast<size_t>(tile);
  frozen_[slot] = 0;
  --frozenLeft_;
  --blockers_;
  plainKeys_[slot] = chameleon_[slot] != 0 ? NeverMatches : keys_[slot];
  normal_[slot] = (chameleon_[slot] | animal_[slot] | unmatchable_[slot]) == 0;
}

void PlainTrial::ThawPair(int tile1, int tile2) {
  Thaw(tile1);
  Thaw(tile2);
  if (!hasLeavers_) return;
  affected_[0] = static_cast<uint16_t>(tile1);
  affected_[1] = static_cast<uint16_t>(tile2);
  PushLeavers(2, false);
  RemoveLeavers();
}

bool PlainTrial::PlayDump(int& move) {
  int steps = 0;
  for (;;) {
    if (IsWin()) {
      move = 1 + steps;
      Finish();
      return true;
    }
    int tile1 = 0;
    int tile2 = 0;
    bool thaw = false;
    const int count = Gather();
    const bool found =
        objectives_ > 0 || blockers_ > 0 ? PickDumpSpecial(count, tile1, tile2, thaw) : PickDump(count, tile1, tile2);
    if (!found) {
      move = -1;
      Finish();
      return false;
    }
    ++steps;
    // Thawing is a step of its own: nothing flips after it.
    if (thaw) {
      ThawPair(tile1, tile2);
      continue;
    }
    Remove(tile1, tile2);
    if (hasFlip_) TurnFlipTiles();
  }
}

bool PlainTrial::PlaySmart(bool whileDrawing) {
  if (endLost_ && LostAtStart()) return false;
  for (;;) {
    if (whileDrawing && objectives_ <= 0) {
      Finish();
      return false;
    }
    if (IsWin()) {
      Finish();
      return true;
    }
    int tile1 = 0;
    int tile2 = 0;
    // As on the board: a pair with a chameleon first, then a frozen pair (thawed, a step of
    // its own), then a plain pair.
    bool found = objectives_ > 0 && PickObjective(tile1, tile2);
    if (!found && blockers_ > 0 && PickBlocker(tile1, tile2)) {
      if (frozen_[static_cast<size_t>(tile1)] != 0) {
        ThawPair(tile1, tile2);
        continue;
      }
      found = true;
    }
    if (!found) found = PickSmart(tile1, tile2);
    if (!found) {
      Finish();
      return false;
    }
    Remove(tile1, tile2);
    if (hasFlip_) TurnFlipTiles();
    if (endLost_) {
      // No board to bring up to date.
      const uint8_t key = keys_[static_cast<size_t>(tile1)];
      if (key != NeverMatches && (classLeft_[key] -= 2) == 2 && LastTwoStacked(key)) return false;
    }
  }
}

void PlainTrial::Finish() {
  if (board_ == nullptr) return;
  TileController& board = *board_;
  board.objectiveTileNb = objectives_;
  if (fence_ >= 0) board.isFenceOpen = !fenceClosed_;
  // The ice broke and the wraps opened as the game went, before any removal of the tile.
  for (int i = 0; i < count_; ++i) {
    const size_t slot = static_cast<size_t>(i);
    if (wasFrozen_[slot] != 0 && frozen_[slot] == 0) tiles_[slot]->RemoveFrozen();
    if (wasWrap_[slot] != 0 && wrap_[slot] == 0) tiles_[slot]->RemoveBlocker();
  }
  if (hasObjective_) {
    // The heirs took the role on the board as the game went; a removed tile left with the
    // role it had, which its undo record keeps.
    for (int i = 0; i < count_; ++i) {
      Tile* tile = tiles_[static_cast<size_t>(i)];
      if (chameleon_[static_cast<size_t>(i)] != 0 && tile->objectiveType != ObjectiveType::CharmeleonTile) {
        tile->objectiveType = ObjectiveType::CharmeleonTile;
        tile->RefreshView();
      }
    }
  }
  Tile** live = board.tiles_.Data();
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    Tile* tile = tiles_[static_cast<size_t>(i)];
    const bool gone = (counts_[static_cast<size_t>(i)] & Gone) != 0;
    // A tile left while free; the others keep the free state last found.
    tile->isBlock_ = !gone && FreeOf(static_cast<size_t>(i)) == 0;
    if (tile->IsUp() != (up_[static_cast<size_t>(i)] != 0)) tile->Flip(true);
    if (!gone) live[kept++] = tile;
  }
  // The removals' own bookkeeping, pair by pair: each tile leaves its four cells, then the
  // pair is recorded and goes back to the pool.
  const bool undo = board.isSupportUndo;
  PoolController& pool = board.pool();
  for (int p = 0; p < removedCount_;) {
    const uint16_t first = removed_[static_cast<size_t>(p)];
    const bool alone = (first & Alone) != 0;
    Tile* pair[2] = {tiles_[first & ~Alone], alone ? nullptr : tiles_[removed_[static_cast<size_t>(p) + 1]]};
    p += alone ? 1 : 2;
    for (Tile* tile : pair) {
      if (tile == nullptr) continue;
      tile->isMarkedForDestroy = true;
      for (int k = 0; k < tile->nodeLength; ++k) tile->nodes[k]->SetOccupied(tile->gridL, nullptr);
      tile->Refresh();
    }
    if (undo) board.AddUndoData(pair[0], pair[1]);
    pool.Release(pair[0]);
    if (pair[1] != nullptr) pool.Release(pair[1]);
  }
  board.tiles_.Resize(kept);
  board_ = nullptr;
}

}  // namespace Mahjong
