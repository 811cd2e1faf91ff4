#pragma once
// Tiles dropping onto the board in waves at level start, and the reshuffle: every tile lifts off,
// the board deals anew while they are out of sight, and they drop back onto their new places.
// Under reduced motion nothing flies: the old board stays until the new one takes its place.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace Mahjong {

class Tile;
class TileController;

class ShuffleManager {
 public:
  using DoAnim = std::function<Platform::RoutineHandle(Platform::Routine)>;
  using BoardShuffle = std::function<Platform::Routine()>;

  static constexpr Platform::Vec3 offset{0, 0, -2};
  static constexpr int sortingSeedLength = 6;

  // The whole reshuffle: lift, wait, deal (the shuffle routine), drop, then callback.
  Platform::Routine Shuffle(TileController& tileController, DoAnim doAnim, BoardShuffle shuffle,
                            std::function<void()> callback);
  Platform::Routine FlyingAnim(std::vector<Tile*> tiles);
  Platform::Routine FallingAnim(std::vector<Tile*> tiles);

  // Tiles started together: floor(sqrt(floor(n / 2))).
  static int BatchSize(int n);
  // Lowest layer first (or top first), ties by the in-layer ordering of the seed.
  static void Order(std::vector<Tile*>& tiles, int seed, bool topFirst);

  // Tile moves still running in the current wave.
  int TotalAnimCount() const { return *totalAnimCount; }

 private:
  // Shared with the moves' callbacks, which may run after this manager is gone (engine teardown).
  std::shared_ptr<int> totalAnimCount = std::make_shared<int>(0);
  void MoveTile(Tile& tile, float time, Platform::Vec3 target);
};

}  // namespace Mahjong
