#pragma once
// The procedural generator of one specification row: many build attempts, each laying the
// row's tiles layer by layer with its symmetry, handing out objectives, blockers and power-ups,
// rating the layout with the win-rate test and writing every map that some play won.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/FixedList.h"
#include "board/BoardController.h"
#include "board/MapData.h"
#include "board/PoolController.h"
#include "board/TileController.h"
#include "creator/MainMapInfo.h"
#include "creator/SpecialTileService.h"
#include "creator/WinRate.h"

namespace Mahjong {

// Rates one layout: (map, records to use, plays, seed) -> the test's outcome.
using WinRateFn = std::function<TestInfo(const MapData&, int, int, uint64_t)>;
// Writes one map (map values, win rate in percent, live tiles, their count, file index) and
// returns the path written.
using MapSinkFn = std::function<std::string(const ExtraMapInfo&, int, const FixedList<Tile*>&, int, int)>;

enum class AttemptEnd { LayoutFailed, Discarded, Tested, Written };
// Why the special-tile phase threw an attempt away.
enum class DiscardReason { Fence, Base, Top, Mid, Blocker, Powerup, Count };

struct GeneratedMap {
  std::string path;
  int index = 0;
  int winPercent = 0;
  TestInfo test;
};

struct RowReport {
  int attempts = 0;
  int layoutsFailed = 0;
  int discarded = 0;
  int tested = 0;
  int hits = 0;  // tested inside the target window
  std::array<int, static_cast<int>(DiscardReason::Count)> discardedFor{};
  std::vector<GeneratedMap> maps;
};

class LevelGenerator {
 public:
  static constexpr int MaxSteps = 5000;
  static constexpr int MaxBottomReuse = 12;
  static constexpr int StoredBottomCapacity = 293;
  static constexpr float Tolerance = 0.1f;
  static constexpr int BlockerBudget = 500;
  static constexpr int MaxConditionFailures = 49;

  // The generator keeps row only for the call; test and sink must outlive it.
  LevelGenerator(const MainMapInfo& row, WinRateFn test, MapSinkFn sink);
  LevelGenerator(const LevelGenerator&) = delete;
  LevelGenerator& operator=(const LevelGenerator&) = delete;

  int testWinRateTime = 1000;  // plays per test
  uint64_t seed = 0;           // seeds the row's draws (the thread's Rand) and every test
  // Told after every attempt (for progress); may be empty.
  std::function<void(AttemptEnd)> onAttempt;

  // Makes buildCount attempts in order and reports them; seeds the thread's Rand from seed.
  RowReport GenerateCurrentMap(int buildCount);
  // One attempt; the board is cleared afterwards. Public for tests.
  AttemptEnd Attempt(int attemptIndex, RowReport& report);

  static bool CheckOddPriority(int oddPriority, int diff);
  static uint64_t AttemptSeed(uint64_t rowSeed, int attemptIndex);

  // State that tests look at.
  const TileController& Tiles() const { return *tiles_; }
  TileController& Tiles() { return *tiles_; }
  const std::array<int, 6>& LayerInfo() const { return layerInfo_; }
  bool BaseStored() const { return baseStored_; }
  int ReuseCounter() const { return reuseCounter_; }
  bool LastHit() const { return lastHit_; }
  const FixedList<GridPos3>& StoredBottom() const { return storedBottom_; }
  const MapData& CachedData() const { return cachedData_; }
  SpecialTileService& Service() { return service_; }
  Direction FenceDoorDir() const { return fenceDoorDir_; }
  // Keeps the board of the last attempt instead of clearing it (tests inspect it).
  bool keepLastBoard = false;

 private:
  bool LayTiles();
  bool AddTile(int x, int y, int layer, int w, int h);
  bool LayWithMirrors(int x, int y, int size);
  void CollectCandidates(int size);
  int CountTilesBelow(int x, int y) const;
  void GoUp();
  bool FillInWindow() const;
  void StoreBottom();
  void DropStored();
  // Empty when every special tile found its place.
  std::optional<DiscardReason> SpecialPhase();
  void TestSpecialSmallTile(Tile& tile);
  void UpdateUnsymTile(Tile& tile, std::vector<ObjectiveData*>& list);
  void AddSymTile(int x, int y, int layer);
  Tile* FindTile(int x, int y, int layer) const;
  void ApplyBlocker(BlockerData& blocker);
  void DrawBlockers(BlockerData& blocker, int from, int to, int amount);
  void SetTileWithBlocker(Tile& tile, BlockerData& blocker, int& amount);
  bool BlockerCondition(BlockerType type, const Tile& tile) const;
  void ApplyPowerup(PowerupData& powerup);
  void DrawPowerups(PowerupData& powerup, int from, int to, int amount);
  bool RejectedForBlocker(const Tile& tile) const;
  void CreateData(const FixedList<Tile*>& tiles, int length);

  // Copied from the row.
  int lvId_, width_, height_, totalLayer_, amount_, oddPriority_;
  float baseFill_, winRate_;
  Symmetry symmetry_;
  PlayMode playMode_;
  int star1_, star2_, star3_;
  int coinReward_ = 0;
  WinRateFn test_;
  MapSinkFn sink_;

  int boardWidth_, boardHeight_, baseSquare_, centerX_, centerY_;
  std::unique_ptr<BoardController> board_;
  std::unique_ptr<PoolController> pool_;
  std::unique_ptr<TileController> tiles_;
  SpecialTileService service_;
  MapData cachedData_;
  std::array<int, 6> layerInfo_{};
  FixedList<GridPos> candidates_;
  FixedList<GridPos3> storedBottom_;
  std::vector<ObjectiveData*> unsymDiagObjectives_;
  std::vector<ObjectiveData*> unsymLineObjectives_;
  Direction fenceDoorDir_ = Direction::Bottom;

  // One attempt.
  int remain_ = 0;
  int currentLayer_ = 0;
  int currentSquare_ = 0;
  bool bottomComplete_ = false;
  bool firstStepOfLayer_ = true;

  // Carried from attempt to attempt.
  bool baseStored_ = false;
  int reuseCounter_ = 0;
  bool lastHit_ = false;
  int fileIndex_ = 0;
};

}  // namespace Mahjong
