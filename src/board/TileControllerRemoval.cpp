// Pair removal with its effects on the neighbours, the thaw of a frozen pair and the
// suggestion search of the power-ups. Iteration orders here are part of the rules: the
// automatic player and the dealer replay games through them.

#include <algorithm>

#include "board/BoardController.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TileUtils.h"

namespace Mahjong {

namespace {

bool IsWrapped(const Tile& tile) {
  return tile.blockerType == BlockerType::NormalWrap || tile.blockerType == BlockerType::UpgradedWrap;
}

bool IsSuggestionPowerup(const Tile& tile) {
  return tile.powerupType == PowerupType::Lightning || tile.powerupType == PowerupType::Guide;
}

// The animals that may leave by themselves; the rest of the self-destruct check comes after
// this cheap test, which most tiles fail.
bool LeavesAlone(const Tile& tile) {
  return TileUtils::IsSelfDestructiveType(tile.objectiveType) || tile.objectiveType == ObjectiveType::OstrichTile;
}

bool IsCandidate(const Tile& tile) {
  return tile.CanChoose() && tile.powerupType == PowerupType::None && tile.blockerType == BlockerType::None &&
         (tile.objectiveType == ObjectiveType::None || TileUtils::IsSpecifiedType(tile.objectiveType));
}

}  // namespace

AffectedTilesInfo TileController::Remove(Tile* tile1, Tile* tile2, bool destroyImmediately) {
  return RemoveKnown(tile1, -1, tile2, -1, destroyImmediately);
}

AffectedTilesInfo TileController::RemoveKnown(Tile* tile1, int at1, Tile* tile2, int at2, bool destroyImmediately) {
  // Both tiles are marked and disconnected before any neighbour is looked at. Handled one at a
  // time, two tiles lying side by side would collect each other, and neighbours would be checked
  // while the second tile still stood.
  for (Tile* tile : {tile1, tile2}) {
    if (tile == nullptr) continue;
    tile->isMarkedForDestroy = true;
    HandleNodesAndTile(tile, false);
    if (tile->objectiveType != ObjectiveType::None) --objectiveTileNb;
  }

  affected_.Resize(0);  // scratch: nothing reads past its count, so the slots need no clearing
  AffectedTilesInfo info;
  CollectAffected(tile1, info);
  if (tile2 != nullptr) CollectAffected(tile2, info);
  // The flag only keeps duplicates out while the list is collected. One left set would make
  // AddAffected skip that tile in the next removal.
  for (Tile* tile : affected_) tile->inAffected_ = false;

  bool fenceOpened = false;
  bool anyLeaverOrHidden = false;
  // Every neighbour is checked before the next pass judges any of them, so an ostrich listed ahead
  // of the fence still sees isFenceOpen as this pass leaves it.
  for (Tile* tile : affected_) {
    if (IsWrapped(*tile))
      tile->CheckBlockAndUnwrap();
    else
      tile->CheckBlock();
    if (CanSeeFreeTile) tile->ToggleBlockView();
    if (fence != nullptr && !isFenceOpen && tile == fence) fenceOpened = CheckFenceOpen();
    anyLeaverOrHidden |= LeavesAlone(*tile) || tile->blockerType == BlockerType::Hidden;
  }

  if (anyLeaverOrHidden) {
    for (Tile* tile : affected_) {
      if (LeavesAlone(*tile)) CheckSelfDestructiveTile(tile, info);
      // No tile lands in both lists, since CheckSelfDestructiveTile refuses any blocker, Hidden
      // included.
      if (tile->CanChoose() && tile->blockerType == BlockerType::Hidden) info.AddHiddenType(tile);
    }
  }

  // An open fence lets every free ostrich out at once, whatever its blocker or face.
  if (fenceOpened) {
    // The whole board is walked because the ostriches need not be neighbours. Those reported by
    // the pass above are already marked and so are not added twice.
    for (Tile* tile : tiles_) {
      if (!tile->IsBlock() && !tile->isMarkedForDestroy && tile->objectiveType == ObjectiveType::OstrichTile) {
        tile->isMarkedForDestroy = true;
        info.AddSelfDestructive(tile);
      }
    }
  }

  // The suggestion search walks tiles_, so the pair must be out of it first.
  TakeOut(tile1, at1, tile2, at2);
  const bool suggest = IsSuggestionPowerup(*tile1) || (tile2 != nullptr && IsSuggestionPowerup(*tile2));
  if (suggest) info.powerUpSuggestedTiles = FindSuggestTilesForPowerup();

  if (destroyImmediately) AddUndoData(tile1, tile2);
  if (observer != nullptr) observer->OnPairRemoved(*tile1, tile2);
  // Released last: a destructive pool frees the tiles, and the steps above still read them.
  if (destroyImmediately) {
    pool_.Release(tile1);
    if (tile2 != nullptr) pool_.Release(tile2);
  }
  return info;
}

void TileController::TakeOut(Tile* tile1, int at1, Tile* tile2, int at2) {
  const bool known1 = Holds(at1, tile1);
  if (tile2 == nullptr) {
    if (known1)
      tiles_.RemoveAt(at1);
    else
      tiles_.Remove(tile1);
  } else if (known1 && at1 != at2 && Holds(at2, tile2)) {
    // Both places go into one call, since removing the first alone could shift the second. If
    // either place does not hold its tile, both are searched for.
    tiles_.RemoveAt(at1, at2);
  } else {
    tiles_.Remove(tile1, tile2);
  }
  tile1->Refresh();
  if (tile2 != nullptr) tile2->Refresh();
}

void TileController::AddAffected(Tile* tile) {
  if (tile == nullptr || tile->isMarkedForDestroy || tile->inAffected_) return;
  tile->inAffected_ = true;
  affected_.Add(tile);
}

void TileController::CollectAffected(Tile* removed, AffectedTilesInfo& info) {
  const int start = affected_.Count();
  const int layer = removed->gridL;
  if (removed->IsBigTile()) {
    Node* related[16];
    const int relatedCount = removed->GetRelatedNodes(related, false);
    for (int i = 0; i < relatedCount; ++i) AddAffected(related[i]->GetOccupied(layer));
  } else {
    // The neighbour cells of GetRelatedNodes written out for the usual tile.
    auto addBeside = [this, layer](const Node* node, Direction side) {
      const Node* next = node->GetNeighbor(side);
      AddAffected((next != nullptr ? next : &EmptyNode)->GetOccupied(layer));
    };
    // The four nodes run bottom left, bottom right, top left, top right, and each is asked for its
    // two outer sides, eight cells in all. A neighbour covering two of them is added once, thanks
    // to inAffected_.
    Node* const* nodes = removed->nodes.data();
    addBeside(nodes[0], Direction::Left);
    addBeside(nodes[0], Direction::Bottom);
    addBeside(nodes[1], Direction::Bottom);
    addBeside(nodes[1], Direction::Right);
    addBeside(nodes[2], Direction::Left);
    addBeside(nodes[2], Direction::Top);
    addBeside(nodes[3], Direction::Top);
    addBeside(nodes[3], Direction::Right);
  }

  if (removed->objectiveType == ObjectiveType::CharmeleonTile) {
    // The whole list is shuffled, the other removed tile's neighbours too.
    affected_.Shuffle();
    // The loop has no break, so the last suitable tile in the shuffled order becomes the
    // successor; it stays null if none fits.
    Tile* next = nullptr;
    for (int i = start; i < affected_.Count(); ++i) {
      Tile* candidate = affected_[i];
      if (!candidate->IsNormal() || candidate->IsBlockAbove()) continue;
      // Two chameleons of one pair must not both hand over to the same tile: it would count
      // twice as an objective while only one chameleon stands on the board.
      bool taken = false;
      for (const CharmeleonInfo& handOver : info.charmeleonTiles) taken = taken || handOver.next == candidate;
      if (!taken) next = candidate;
    }
    info.AddChameleon(removed, next);
    // RemoveKnown already took the chameleon off the count, and a hand-over puts one back. With 5
    // objectives and two chameleons removed, the count drops to 3 and ends at 4 if only one finds
    // a successor.
    if (next != nullptr) ++objectiveTileNb;
  }

  if (removed->gridL > 0) {
    // This comes after the hand-over, so tiles first added here were not candidates for this
    // chameleon.
    const int below = removed->gridL - 1;
    for (int i = 0; i < removed->nodeLength; ++i) AddAffected(removed->nodes[i]->GetOccupied(below));
  }
}

void TileController::CheckSelfDestructiveTile(Tile* tile, AffectedTilesInfo& info) {
  if (!LeavesAlone(*tile)) return;
  // A leaver is only reported and marked here; it stays in tiles_ and in objectiveTileNb. The mark
  // also prevents a second report.
  if (!tile->CanChoose() || tile->isMarkedForDestroy || tile->blockerType != BlockerType::None) return;
  const bool leaves = TileUtils::IsSelfDestructiveType(tile->objectiveType) ||
                      (tile->objectiveType == ObjectiveType::OstrichTile && isFenceOpen);
  if (!leaves) return;
  info.AddSelfDestructive(tile);
  tile->isMarkedForDestroy = true;
}

// Can open the fence but not close it: while the door side or the top is blocked, isFenceOpen
// keeps its value.
bool TileController::CheckFenceOpen() {
  bool doorBlocked = false;
  switch (fenceDir) {
    case Direction::Left: doorBlocked = fence->IsBlockLeft(); break;
    case Direction::Top: doorBlocked = fence->IsBlockTop(); break;
    case Direction::Right: doorBlocked = fence->IsBlockRight(); break;
    case Direction::Bottom: doorBlocked = fence->IsBlockBottom(); break;
  }
  if (!doorBlocked && !fence->IsBlockAbove()) isFenceOpen = true;
  return isFenceOpen;
}

// Neither tile may be null, and both thaw before the observer is told. A returned value can still
// hold no leaver, for instance for an ostrich behind a closed fence.
std::optional<AffectedTilesInfo> TileController::RemoveFrozen(Tile* tile1, Tile* tile2) {
  tile1->RemoveFrozen();
  tile2->RemoveFrozen();
  if (observer != nullptr) observer->OnFrozenThawed(*tile1, *tile2);
  if (!LeavesAlone(*tile1) && !LeavesAlone(*tile2)) return std::nullopt;
  AffectedTilesInfo info;
  CheckSelfDestructiveTile(tile1, info);
  CheckSelfDestructiveTile(tile2, info);
  return info;
}

// Gives each candidate a point, then pairs them greedily. The search stops at n pairs, so the
// result is the first n found, sorted by point, not the n best on the board.
std::vector<PowerupMatchingInfo> TileController::FindSuggestTilesForPowerup() {
  int candidates = 0;
  for (int i = tiles_.Count() - 1; i >= 0 && candidates < SuggestionCapacity; --i) {
    Tile* tile = tiles_[i];
    if (!IsCandidate(*tile)) continue;
    int point = 1;
    if (objectiveTileNb > 0) {
      // Points count cells, not tiles: a panda covering two neighbour cells adds 2, which makes 3.
      // With no objectives on the board each candidate stays at 1 and a pair scores 2.
      auto countObjective = [&point](const Tile* other) {
        if (other != nullptr && !other->isMarkedForDestroy && other->objectiveType != ObjectiveType::None) ++point;
      };
      Node* related[16];
      const int relatedCount = tile->GetRelatedNodes(related, false);
      for (int k = 0; k < relatedCount; ++k) countObjective(related[k]->GetOccupied(tile->gridL));
      if (tile->gridL > 0)
        for (int k = 0; k < tile->nodeLength; ++k) countObjective(tile->nodes[k]->GetOccupied(tile->gridL - 1));
    }
    availablePowerupMatching_[candidates++].Refresh(tile, point);
  }

  const int n = std::max({Config::PowerUpHintNb, Config::PowerUpMatchNb, 0});
  std::vector<PowerupMatchingInfo> result(n);
  int found = 0;
  for (int j = 0; j < candidates && found < n; ++j) {
    PowerupMatchingInfo& first = availablePowerupMatching_[j];
    // isMark ends the loop once first has a partner, and also skips a first that an earlier tile
    // took as its second.
    for (int k = j + 1; k < candidates && !first.isMark && found < n; ++k) {
      PowerupMatchingInfo& second = availablePowerupMatching_[k];
      if (second.isMark || !CanMatch(*first.tile1, *second.tile1)) continue;
      first.isMark = true;
      second.isMark = true;
      const PowerupMatchingInfo pair(first.tile1, second.tile1, first.point + second.point);
      // The test is strict, so equal points keep the order found: pairs scoring 2, 5 and 5 end as
      // 5, 5, 2 with the earlier 5 in front.
      auto at = std::find_if(result.begin(), result.end(),
                             [&pair](const PowerupMatchingInfo& entry) { return entry.point < pair.point; });
      if (at != result.end()) {
        std::move_backward(at, result.end() - 1, result.end());
        *at = pair;
      }
      ++found;
    }
  }
  return result;
}

}  // namespace Mahjong
