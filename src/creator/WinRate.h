#pragma once
// The win-rate test: many times over, deal faces until the smart player clears the deal, then
// let the dumb (random) player play that same deal, and count its wins.
//
// Bound for layouts that no deal solves: a play's search for a solvable deal gets at most
// MaxDealBatches batches of DealBatch deals; a play whose search runs out counts as lost
// (unsolvedDeals). When the first UnsolvableProbePlays plays all run out, or the layout deals an
// odd number of tiles, the layout is unsolvable: the test stops there with no win.

#include <cstdint>

#include "board/BoardController.h"
#include "board/BotController.h"
#include "board/MapData.h"
#include "board/PoolController.h"
#include "board/TileController.h"

namespace Mahjong {

struct TestInfo {
  int minTile = 0;  // tiles removed in a won play: fewest, most, sum
  int maxTile = 0;
  int totalTile = 0;
  int minMove = 0;  // move counts of won plays: fewest, most, sum
  int maxMove = 0;
  int totalMove = 0;
  int totalWin = 0;
  int plays = 0;          // plays made (fewer than asked when the layout is unsolvable)
  int unsolvedDeals = 0;  // plays whose search found no solvable deal
  bool unsolvable = false;

  TestInfo() { Init(); }
  void Init();
  // Folds one won play into the minima, maxima and sums (does not count the win).
  void Add(int tileNb, int move);
  // Folds another part of the same test in (order does not matter).
  void Merge(const TestInfo& other);
};

// A worker's own board, pool, tile set, player and deal records for trial games.
struct TrialContext {
  TrialContext();
  BoardController board;
  PoolController pool;
  TileController tiles;
  BotController bot;
  MapData deal;  // the records being dealt (faces are written in place)
};

struct WinRate {
  static constexpr int DealBatch = 300;
  static constexpr int MaxDealBatches = 3;
  static constexpr int UnsolvableProbePlays = 8;

  // The random seed of play `index` of a test seeded with `seed`.
  static uint64_t PlaySeed(uint64_t seed, int index);
  // The records of the map deal an even number of tiles (else no deal can be cleared).
  static bool DealsEvenly(const MapData& map, int length);
  // Plays [from, to) of a test into `into`, each seeded from (seed, index); the thread's random
  // source is restored afterwards. map.tiles must hold at least length records.
  static void RunPlays(TrialContext& ctx, const MapData& map, int length, int from, int to, uint64_t seed,
                       TestInfo& into);
  // The whole test on this thread.
  static TestInfo Run(TrialContext& ctx, const MapData& map, int length, int playCount, uint64_t seed);
  // Probe result of the first plays: true when none of them found a solvable deal.
  static bool ProbeFailed(const TestInfo& probe) { return probe.plays > 0 && probe.unsolvedDeals == probe.plays; }
};

// wins * 100 / plays rounded to the nearest integer, halves to even (0 for no plays).
int WinPercent(int wins, int plays);

}  // namespace Mahjong
