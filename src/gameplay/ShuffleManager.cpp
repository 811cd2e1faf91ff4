/*
 * Animates tiles on and off the board in staggered waves and wraps a new deal between two of them.
 * Shuffle runs lift, pause, deal and drop in turn through the caller's doAnim. Each wave sets the
 * shared counter to its number of tiles, starts a move per tile and waits until the moves have
 * counted it down to 0. Two waves must therefore not overlap on one manager.
 */
#include "gameplay/ShuffleManager.h"

#include <algorithm>
#include <cmath>

#include "board/Tile.h"
#include "board/TileController.h"
#include "board/Utils.h"
#include "gameplay/AudioManager.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

namespace Mahjong {

using V3 = Platform::Vec3;

namespace {

V3 DropHeight(const Tile& tile) { return {0, 60, static_cast<float>(tile.layer) * -0.5f}; }

}  // namespace

// The inner division is on integers: 144 tiles give 72, whose root 8.49 becomes 8. Below 2 tiles
// the result is 0, which callers must not use as a divisor.
int ShuffleManager::BatchSize(int n) { return static_cast<int>(std::floor(std::sqrt(static_cast<double>(n / 2)))); }

void ShuffleManager::Order(std::vector<Tile*>& tiles, int seed, bool topFirst) {
  std::stable_sort(tiles.begin(), tiles.end(), [seed, topFirst](const Tile* a, const Tile* b) {
    if (a->gridL != b->gridL) return topFirst ? a->gridL > b->gridL : a->gridL < b->gridL;
    return a->GetSortingValue(seed) < b->GetSortingValue(seed);
  });
}

void ShuffleManager::MoveTile(Tile& tile, float time, V3 target) {
  auto* holder = TileAssetHolder::Of(tile);
  if (!holder) {
    // No tween starts without a holder, so the tile is counted off here; otherwise the wave would
    // wait for it forever.
    --*totalAnimCount;
    return;
  }
  Platform::Transform& root = holder->Root();
  Tile* t = &tile;
  // The flight ends at target plus offset, 2 lower in z than the target, and completion then sets
  // the exact place.
  Platform::Tweens::Move(root, target + offset, time)
      .SetEase(Platform::Ease::Linear)
      .OnComplete([t, &root, target] {
        root.SetPosition(target);
        t->PosShake(0.2f);
      })
      // Counted on kill as well, so a wave never waits for a tile whose tween was cut short.
      .OnKill([count = std::weak_ptr<int>(totalAnimCount)] {
        // This is the only count-down for a started move. The weak pointer finds nothing once the
        // manager is gone, so a late kill touches no freed counter.
        if (auto c = count.lock()) --*c;
      });
}

Platform::Routine ShuffleManager::FallingAnim(std::vector<Tile*> tiles) {
  // Reduced motion: nothing drops across the screen, the tiles are simply in their places.
  if (Platform::Tweens::ReducedMotion()) {
    PlaySfx(&AssetHolder::tileDropping);
    co_return;
  }
  // Sorting comes before the positions are gathered, because finals is matched to tiles by index.
  Order(tiles, Utils::Rand().Next(sortingSeedLength), false);
  *totalAnimCount = static_cast<int>(tiles.size());
  std::vector<V3> finals;
  finals.reserve(tiles.size());
  for (Tile* t : tiles) {
    const auto p = t->Pos();
    // Saved before SetPos lifts the tile to its start, as the tile itself no longer knows its
    // place afterwards.
    finals.push_back({p.x, p.y, p.z});
    const V3 start = finals.back() + DropHeight(*t) + offset;
    t->SetPos({start.x, start.y, start.z});
  }
  co_await Platform::NextFrame{};
  PlaySfx(&AssetHolder::tileDropping);
  const int k = BatchSize(static_cast<int>(tiles.size()));
  for (size_t i = 0; i < tiles.size(); ++i) {
    MoveTile(*tiles[i], 0.3f, finals[i]);
    // For 144 tiles k is 8, so pauses follow indices 8, 16 and so on up to 136: 17 pauses, about
    // half a second. Without i > 0 the first tile would fly alone, and k > 0 guards the remainder
    // against a zero divisor.
    if (i > 0 && k > 0 && i % static_cast<size_t>(k) == 0) co_await Platform::WaitForSeconds{0.03f};
  }
  while (*totalAnimCount > 0) co_await Platform::NextFrame{};
}

Platform::Routine ShuffleManager::FlyingAnim(std::vector<Tile*> tiles) {
  // Reduced motion: the tiles stay until the new deal takes their places.
  if (Platform::Tweens::ReducedMotion()) co_return;
  // Top layers leave first, so no tile is lifted out from under another.
  Order(tiles, Utils::Rand().Next(sortingSeedLength), true);
  *totalAnimCount = static_cast<int>(tiles.size());
  std::vector<V3> places;
  places.reserve(tiles.size());
  for (Tile* t : tiles) {
    const auto p = t->Pos();
    places.push_back({p.x, p.y, p.z});
  }
  co_await Platform::NextFrame{};
  const int k = BatchSize(static_cast<int>(tiles.size()));
  for (size_t i = 0; i < tiles.size(); ++i) {
    MoveTile(*tiles[i], 0.3f, places[i] + DropHeight(*tiles[i]) + offset);
    if (i > 0 && k > 0 && i % static_cast<size_t>(k) == 0) co_await Platform::WaitForSeconds{0.03f};
  }
  while (*totalAnimCount > 0) co_await Platform::NextFrame{};
}

Platform::Routine ShuffleManager::Shuffle(TileController& tileController, DoAnim doAnim, BoardShuffle shuffle,
                                          std::function<void()> callback) {
  // A copy of the list, since the deal changes the board's own while this routine is suspended.
  std::vector<Tile*> tiles;
  for (int i = 0; i < tileController.GetTiles().Count(); ++i) tiles.push_back(tileController.GetTiles()[i]);
  co_await doAnim(FlyingAnim(tiles));
  co_await Platform::WaitForSeconds{0.3f};
  co_await doAnim(shuffle());
  tileController.HideFreeTile();
  tileController.CheckAllTiles();
  // The deal rebuilt the board from the pool: the tiles now live are the ones to drop.
  tiles.clear();
  for (int i = 0; i < tileController.GetTiles().Count(); ++i) tiles.push_back(tileController.GetTiles()[i]);
  co_await doAnim(FallingAnim(tiles));
  co_await Platform::NextFrame{};
  // Runs only after the drop has finished; an empty callback is allowed.
  if (callback) callback();
}

}  // namespace Mahjong
