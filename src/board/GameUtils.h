#pragma once
// The search for a solvable deal: at level start (on a worker thread with a time limit), for
// the level creator (synchronously) and for the in-game shuffle.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "base/Random.h"
#include "board/MapData.h"

namespace Mahjong {

class BoardController;
class BotController;
class PoolController;
class TileController;

struct GameUtils {
  static constexpr int MaxSafeCheck = 500;   // tries of a search
  static constexpr int MaxTimeCheck = 1000;  // ms allowed to the level-start search

  // Deals until the smart player clears the whole board (at most 501 deals; the last stands).
  // pool may be null. Stops early, leaving the board empty, when stop becomes true.
  // Returns false when it was stopped.
  static bool GenMapCore(MapData& mapData, TileController& tileController, PoolController* pool,
                         const std::atomic<bool>* stop = nullptr);
  // The creator's start of a map: the search (when shuffling), then the real board.
  static void GenMapSync(MapData& mapData, TileController& tileController, BoardController& boardController,
                         PoolController* poolController, bool shuffling);
  // In-game shuffle, run in one go (the caller waits a frame first); replaces mapData.tiles.
  // Keeps every tile's face, unless no deal clears the board: then its free face-down flip
  // tiles come up for a second round of deals.
  static void Shuffle(MapData& mapData, TileController& tileController, BoardController& boardController);

  struct ShuffleSearch;  // Shuffle in its parts, for ShuffleDeal
};

// The game's in-game shuffle with its search on a worker thread, dealing as Shuffle does. Start
// takes the board apart on the main thread (its tiles leave the screen); then, until Poll is
// true, the worker alone uses the board, its pool, the dealer's lists and the main thread's
// random source, which it takes over; Finish (main thread) lays the new board and hands the
// random source back as Shuffle would have left it.
class ShuffleDeal {
 public:
  ShuffleDeal(MapData& mapData, TileController& tileController);
  ~ShuffleDeal();  // waits for the search (it cannot be stopped early)
  ShuffleDeal(const ShuffleDeal&) = delete;
  ShuffleDeal& operator=(const ShuffleDeal&) = delete;

  void Start();  // once
  bool Poll() const { return !running_.load(std::memory_order_acquire); }
  void Finish();  // waits for the worker when Poll is not yet true

 private:
  std::unique_ptr<GameUtils::ShuffleSearch> search_;
  Random rand_;
  std::atomic<bool> running_{false};
  bool started_ = false;
  bool finished_ = false;
  std::thread worker_;
};

// The game's level start: the search runs on a worker thread watched by a timer thread.
// While it runs the worker (then the timer) alone use the board, pool and Rand; the main
// thread only polls. Usage: Start, then Poll once per frame until true, then Finish.
class LevelStartDeal {
 public:
  LevelStartDeal(MapData& mapData, TileController& tileController, PoolController* pool, bool shuffling);
  ~LevelStartDeal();  // joins both threads (stopping the search first)
  LevelStartDeal(const LevelStartDeal&) = delete;
  LevelStartDeal& operator=(const LevelStartDeal&) = delete;

  // timeLimitMs defaults to MaxTimeCheck; seed, when given, seeds the worker's random source
  // (and the timer's with a value made from it). A run still going is abandoned first.
  void Start(int timeLimitMs = GameUtils::MaxTimeCheck, std::optional<uint64_t> seed = std::nullopt);
  bool Poll() const { return !running_.load(std::memory_order_acquire); }
  bool OutOfTime() const { return outOfTime_.load(std::memory_order_acquire); }
  // After Poll is true (it waits for the threads otherwise): empties the pool's trial tiles
  // when out of time and lays the real board (views, undo, free-tile tint, every tile hidden
  // for the entry animation).
  void Finish();
  // Milliseconds from Start until the deal was ready; 0 while it runs.
  double ElapsedMs() const { return elapsedMs_.load(std::memory_order_relaxed); }
  // The worker has taken the board and begun its search.
  bool Searching() const { return searching_.load(std::memory_order_acquire); }

 private:
  MapData& mapData_;
  TileController& tileController_;
  PoolController* pool_;
  bool shuffling_;
  std::atomic<bool> running_{false};
  std::atomic<bool> outOfTime_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> searching_{false};
  std::atomic<double> elapsedMs_{0};
  bool started_ = false;
  bool finished_ = false;
  std::thread worker_;
  std::thread timer_;
  struct Wake;
  std::unique_ptr<Wake> wake_;  // lets the timer end early when the worker is done

  void RunWorker(std::optional<uint64_t> seed, std::chrono::steady_clock::time_point begin);
  void RunTimer(std::optional<uint64_t> seed, std::chrono::steady_clock::time_point begin, int timeLimitMs);
  void JoinThreads();
  void Cancel();  // stops a run, joins its threads and gives the pool its views back
};

}  // namespace Mahjong
