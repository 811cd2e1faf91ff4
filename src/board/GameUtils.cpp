#include "board/GameUtils.h"

#include <condition_variable>
#include <exception>
#include <mutex>

#include <fmt/format.h>

#include "base/Extensions.h"
#include "base/Log.h"
#include "board/BotController.h"
#include "board/PoolController.h"
#include "board/ShuffleUtils.h"
#include "board/Tile.h"
#include "board/TileController.h"

namespace Mahjong {

namespace {

bool IsDealt(const TileData& record) {
  return record.objectiveType == ObjectiveType::None || record.objectiveType == ObjectiveType::CharmeleonTile;
}

// Step 4 of the search: the board empty, the pool's trial tiles dropped, views back on.
void EndSearch(TileController& tileController, PoolController* pool) {
  tileController.Clear(true);
  if (pool != nullptr) {
    pool->EmptyPool();
    pool->withView = true;
  }
}

// The records of the live board as they stand. A free flip tile is stored turned over, since
// the next Init turns every free flip tile over once; a blocked one keeps its face.
void Snapshot(const FixedList<Tile*>& tiles, std::vector<TileData>& records) {
  for (int i = 0; i < tiles.Count(); ++i) {
    const Tile& tile = *tiles[i];
    records[i] = TileData(tile);
    if (tile.blockerType == BlockerType::Flip && !tile.IsBlock()) records[i].isUp = !tile.IsUp();
  }
}

// Turns the free face-down flip tiles of a trial board face up; true when there was one.
bool TurnUpFreeFlipTiles(const FixedList<Tile*>& tiles) {
  bool turned = false;
  for (Tile* tile : tiles) {
    if (tile->blockerType == BlockerType::Flip && !tile->IsBlock() && !tile->IsUp()) {
      tile->Flip(false);
      turned = true;
    }
  }
  return turned;
}

// The kind budgets of one in-game shuffle: the deal may only hand out the kinds the board
// holds, about as often as it holds them.
class KindBudget {
 public:
  KindBudget(const FixedList<Tile*>& tiles, std::vector<TileData>& records) : records_(records) {
    kinds_.reserve(tiles.Count());
    availableTypes_.reserve(tiles.Count());
    pending_.resize(records.size());
    for (const Tile* tile : tiles) {
      Kind* kind = Find(tile->type);
      if (kind == nullptr) {
        kinds_.push_back({tile->type, 0, 0});
        kind = &kinds_.back();
      }
      ++kind->maxCount;
    }
    for (Kind& kind : kinds_) kind.currentCount = kind.maxCount;
  }

  void Reset() {
    availableTypes_.clear();
    for (Kind& kind : kinds_) {
      kind.currentCount = kind.maxCount;
      availableTypes_.push_back(kind.type);
    }
  }

  int GetType() {
    // Only a board whose kinds are all used up leaves nothing to draw; fall back to any kind.
    if (availableTypes_.empty()) return Utils::Rand().Next(TileUtils::MaxNormalTile());
    const int index = Utils::Rand().Next(static_cast<int>(availableTypes_.size()));
    const int type = availableTypes_[index];
    Kind* kind = Find(type);
    kind->currentCount -= 2;
    if (kind->currentCount == 0) availableTypes_.erase(availableTypes_.begin() + index);
    return type;
  }

  // A band was rejected: the budgets start over, less the kinds already dealt in the
  // accepted bands below it. Those bands' lists are empty by now, so the dealt records are
  // the ones no longer waiting in the rejected band or above.
  void ResetGetType(BandLists& lists, int band) {
    Reset();
    std::fill(pending_.begin(), pending_.end(), false);
    const TileData* base = records_.data();
    for (int b = band; b < static_cast<int>(lists.size()); ++b)
      for (const TileData* record : lists[b]) pending_[record - base] = true;
    for (size_t i = 0; i < records_.size(); ++i) {
      if (pending_[i] || !IsDealt(records_[i])) continue;
      Kind* kind = Find(records_[i].type);
      if (kind == nullptr) continue;
      if (--kind->currentCount == 0) Remove(kind->type);
    }
  }

 private:
  struct Kind {
    int type;
    int maxCount;
    int currentCount;
  };
  Kind* Find(int type) {
    for (Kind& kind : kinds_)
      if (kind.type == type) return &kind;
    return nullptr;
  }
  void Remove(int type) {
    for (size_t i = 0; i < availableTypes_.size(); ++i) {
      if (availableTypes_[i] == type) {
        availableTypes_.erase(availableTypes_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  std::vector<TileData>& records_;
  std::vector<Kind> kinds_;  // typeMaxCount and typeCurrentCount, in the board's order
  std::vector<int> availableTypes_;
  std::vector<bool> pending_;
};

}  // namespace

bool GameUtils::GenMapCore(MapData& mapData, TileController& tileController, PoolController* pool,
                           const std::atomic<bool>* stop) {
  auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  BotController bot;
  bot.EndLostTrialsEarly();  // a lost trial's board is cleared and dealt again
  const int count = static_cast<int>(mapData.tiles.size());
  if (pool != nullptr) pool->withView = false;
  // Trial games keep no history; the real board's Init turns recording back on.
  tileController.isSupportUndo = false;
  if (stopped()) {
    tileController.Clear(true);
    return false;
  }
  ShuffleUtils::ShuffleTileType(bot, tileController, mapData.tiles.data(), count);
  for (int trial = 0; trial < MaxSafeCheck; ++trial) {
    if (stopped()) {
      // The pool stays view-less: whoever deals next on this board still plays trial games.
      tileController.Clear(true);
      return false;
    }
    if (bot.PlayMap(tileController, mapData, count)) break;
    tileController.Clear(true);
    ShuffleUtils::ShuffleTileType(bot, tileController, mapData.tiles.data(), count);
  }
  EndSearch(tileController, pool);
  return true;
}

void GameUtils::GenMapSync(MapData& mapData, TileController& tileController, BoardController&,
                           PoolController* poolController, bool shuffling) {
  if (shuffling) {
    GenMapCore(mapData, tileController, poolController);
  } else {
    EndSearch(tileController, poolController);
  }
  tileController.Init(mapData, static_cast<int>(mapData.tiles.size()), true, true);
  tileController.SetupData(true, tileController.RemoveTiles);
  tileController.ShowFreeTile();
}

// The in-game shuffle in three parts: Begin reads the live board and takes it apart (its tiles'
// views are told, so on the main thread), Search deals on view-less trial boards (on any one
// thread), End lays the real board.
struct GameUtils::ShuffleSearch {
  ShuffleSearch(MapData& mapData, TileController& tileController) : mapData(mapData), tileController(tileController) {}

  void Begin() {
    canSeeFreeTile = tileController.CanSeeFreeTile;
    history = Extensions::Clone(tileController.RemoveTiles);  // Clear empties the board's own
    const FixedList<Tile*>& tiles = tileController.GetTiles();
    count = tiles.Count();
    mapData.tiles.assign(count, TileData());
    budget = std::make_unique<KindBudget>(tiles, mapData.tiles);
    Snapshot(tiles, mapData.tiles);
    tileController.Clear(true);
  }

  void Search() {
    int safeCheck = MaxSafeCheck;
    BotController bot;
    bot.EndLostTrialsEarly();  // a lost trial's board is cleared and dealt again
    const FixedList<Tile*>& tiles = tileController.GetTiles();
    KindBudget& kinds = *budget;
    const GetTypeFn getType = [&kinds] { return kinds.GetType(); };
    const ResetGetTypeFn resetGetType = [&kinds](BandLists& lists, int band) { kinds.ResetGetType(lists, band); };
    // The last deal is laid and not played: what follows a search that no deal won reads it.
    // The others are played from the records where the compact game can.
    auto tryDeals = [&] {
      for (;;) {
        tileController.Clear(true);
        kinds.Reset();
        ShuffleUtils::ShuffleTileType(bot, tileController, mapData.tiles.data(), count, getType, resetGetType);
        if (--safeCheck <= 0) {
          tileController.Init(mapData, count, false, false);
          return;
        }
        if (bot.PlayMap(tileController, mapData, count)) return;
      }
    };
    tryDeals();

    // Flip tiles turn only after a move, so a board whose free ones lie face down may stay stuck
    // whatever the deal. When no deal clears it, they come up and the deals start over.
    if (safeCheck == 0 && TurnUpFreeFlipTiles(tiles)) {
      safeCheck = MaxSafeCheck;
      Snapshot(tiles, mapData.tiles);
      tryDeals();
    }

    // A narrow board that no deal clears gets one tile moved off its top, recorded so that an
    // undo puts it back.
    if (safeCheck == 0 && ShuffleUtils::GetTotalColumn(mapData.tiles.data(), count) <= 9) {
      if (Tile* highest = tileController.GetHighestTile()) {
        const GridPos3 pos = tileController.GetEmptyPosNear(highest->gridX, highest->gridY);
        if (!history.empty()) history.back().AddReplace(*highest, pos);
        highest->UpdateGrid(pos.x, pos.y, 0);
        safeCheck = MaxSafeCheck;
        Snapshot(tiles, mapData.tiles);
        tryDeals();
        DebugLog("Can't resolve this for the first try");
      }
    }
  }

  void End() {
    tileController.Clear(true);
    tileController.Init(mapData, count, true, true);
    tileController.SetupData(canSeeFreeTile, history);
  }

  MapData& mapData;
  TileController& tileController;
  bool canSeeFreeTile = false;
  UndoStack history;
  int count = 0;
  std::unique_ptr<KindBudget> budget;
};

void GameUtils::Shuffle(MapData& mapData, TileController& tileController, BoardController&) {
  ShuffleSearch search(mapData, tileController);
  search.Begin();
  search.Search();
  search.End();
}

ShuffleDeal::ShuffleDeal(MapData& mapData, TileController& tileController)
    : search_(std::make_unique<GameUtils::ShuffleSearch>(mapData, tileController)) {}

ShuffleDeal::~ShuffleDeal() {
  if (worker_.joinable()) worker_.join();
}

void ShuffleDeal::Start() {
  if (started_) return;
  started_ = true;
  search_->Begin();
  rand_ = Utils::Rand();
  running_.store(true, std::memory_order_release);
  worker_ = std::thread([this] {
    Utils::Rand() = rand_;
    try {
      search_->Search();
    } catch (const std::exception& e) {
      // A board the rules cannot lay: the shuffle ends with the kinds dealt so far.
      ErrorLog(fmt::format("Shuffle deal failed: {}", e.what()));
    }
    rand_ = Utils::Rand();
    running_.store(false, std::memory_order_release);
  });
}

void ShuffleDeal::Finish() {
  if (!started_ || finished_) return;
  if (worker_.joinable()) worker_.join();
  Utils::Rand() = rand_;
  search_->End();
  finished_ = true;
}

// ---------------------------------------------------------------------------------------------

struct LevelStartDeal::Wake {
  std::mutex mutex;
  std::condition_variable cv;
  bool workerDone = false;
  bool completed = false;  // the search ran to its end (not stopped)
  bool timedOut = false;   // the timer took over: the worker no longer clears running
  bool cancelled = false;  // the owner is going away
};

namespace {

using Clock = std::chrono::steady_clock;

// The timer thread's random source must not repeat the worker's sequence.
uint64_t TimerSeed(uint64_t seed) { return seed ^ 0x9E3779B97F4A7C15ull; }

double MsSince(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

}  // namespace

LevelStartDeal::LevelStartDeal(MapData& mapData, TileController& tileController, PoolController* pool, bool shuffling)
    : mapData_(mapData), tileController_(tileController), pool_(pool), shuffling_(shuffling) {}

LevelStartDeal::~LevelStartDeal() { Cancel(); }

void LevelStartDeal::Cancel() {
  if (wake_ != nullptr) {
    std::lock_guard lock(wake_->mutex);
    wake_->cancelled = true;
    wake_->cv.notify_all();
  }
  stop_.store(true, std::memory_order_relaxed);
  JoinThreads();
  // A run never finished may have left the pool without views; put it back as the game uses it.
  if (started_ && !finished_ && pool_ != nullptr && !pool_->withView) {
    pool_->EmptyPool();
    pool_->withView = true;
  }
}

void LevelStartDeal::JoinThreads() {
  // The timer may join the worker itself, so it is joined first.
  if (timer_.joinable()) timer_.join();
  if (worker_.joinable()) worker_.join();
}

void LevelStartDeal::Start(int timeLimitMs, std::optional<uint64_t> seed) {
  Cancel();  // a run still going is abandoned
  wake_ = std::make_unique<Wake>();
  stop_.store(false, std::memory_order_relaxed);
  searching_.store(false, std::memory_order_relaxed);
  outOfTime_.store(false, std::memory_order_relaxed);
  elapsedMs_.store(0, std::memory_order_relaxed);
  started_ = true;
  finished_ = false;
  running_.store(true, std::memory_order_release);
  const Clock::time_point begin = Clock::now();
  worker_ = std::thread([this, seed, begin] { RunWorker(seed, begin); });
  timer_ = std::thread([this, seed, begin, timeLimitMs] { RunTimer(seed, begin, timeLimitMs); });
}

void LevelStartDeal::RunWorker(std::optional<uint64_t> seed, std::chrono::steady_clock::time_point begin) {
  if (seed) Utils::Rand().Seed(*seed);
  bool completed = true;
  searching_.store(true, std::memory_order_release);
  try {
    if (shuffling_) {
      completed = GameUtils::GenMapCore(mapData_, tileController_, pool_, &stop_);
    } else {
      EndSearch(tileController_, pool_);
    }
  } catch (const std::exception& e) {
    // A damaged map: the level starts with the kinds it has; laying it reports the fault.
    ErrorLog(fmt::format("Level start deal failed: {}", e.what()));
    EndSearch(tileController_, pool_);
  }
  std::lock_guard lock(wake_->mutex);
  wake_->workerDone = true;
  wake_->completed = completed;
  if (!wake_->timedOut) {
    elapsedMs_.store(MsSince(begin), std::memory_order_relaxed);
    running_.store(false, std::memory_order_release);
  }
  wake_->cv.notify_all();
}

void LevelStartDeal::RunTimer(std::optional<uint64_t> seed, std::chrono::steady_clock::time_point begin,
                              int timeLimitMs) {
  if (seed) Utils::Rand().Seed(TimerSeed(*seed));
  std::unique_lock lock(wake_->mutex);
  wake_->cv.wait_until(lock, begin + std::chrono::milliseconds(timeLimitMs),
                       [this] { return wake_->workerDone || wake_->cancelled; });
  if (wake_->workerDone) return;
  wake_->timedOut = true;
  const bool cancelled = wake_->cancelled;
  lock.unlock();

  // No thread may use the board, the pool or the lists but this one from here on.
  stop_.store(true, std::memory_order_relaxed);
  worker_.join();
  if (cancelled) return;
  if (!wake_->completed) {
    DebugLog("------------------------ Out of time ------------------------");
    try {
      tileController_.Clear(true);
      BotController bot;
      ShuffleUtils::ShuffleTileType(bot, tileController_, mapData_.tiles.data(),
                                    static_cast<int>(mapData_.tiles.size()));
    } catch (const std::exception& e) {
      ErrorLog(fmt::format("Level start deal failed: {}", e.what()));
      tileController_.Clear(true);
    }
    outOfTime_.store(true, std::memory_order_relaxed);
  }
  elapsedMs_.store(MsSince(begin), std::memory_order_relaxed);
  running_.store(false, std::memory_order_release);
}

void LevelStartDeal::Finish() {
  JoinThreads();
  if (outOfTime_.load(std::memory_order_acquire) && pool_ != nullptr) {
    pool_->EmptyPool();
    pool_->withView = true;
  }
  tileController_.Init(mapData_, static_cast<int>(mapData_.tiles.size()), true, true);
  tileController_.SetupData(true, tileController_.RemoveTiles);
  tileController_.ShowFreeTile();
  for (Tile* tile : tileController_.GetTiles()) tile->Hide();
  finished_ = true;
}

}  // namespace Mahjong
