/*
 * Plays a layout many times: each play deals faces until the bot clears a deal, then hands that
 * deal to the dumb player and records whether it wins. Run starts with a probe of a few plays and
 * makes the rest only when one of them found a solvable deal. A play's seed depends on the test
 * seed and its index alone, not on the range it is run in, so ranges can go to different contexts
 * and be merged afterwards. The TrialContext is reused from play to play and cleared between
 * deals.
 */
#include "creator/WinRate.h"

#include <algorithm>
#include <climits>

#include "board/ShuffleUtils.h"
#include "board/Utils.h"

namespace Mahjong {
namespace {

// Each step can be undone and unsigned arithmetic wraps, so two different inputs never give the
// same output.
uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// One play: true when a solvable deal was found; won and the figures of the dumb play.
// split and shapes: the words of ShuffleUtils and of the trial game on the deal's records,
// which only the deals change.
bool PlayOnce(TrialContext& ctx, int length, uint64_t& split, uint64_t& shapes, bool& won, int& removed, int& move) {
  TileController& tc = ctx.tiles;
  bool found = false;
  for (int batch = 0; batch < WinRate::MaxDealBatches && !found; ++batch) {
    for (int d = 0; d < WinRate::DealBatch; ++d) {
      ShuffleUtils::ShuffleTileType(ctx.deal.tiles.data(), length, split);
      tc.Clear(true);
      // The last deal of a batch is not played: it is set up and accepted only if IsWin holds at
      // once. A batch therefore plays at most 299 deals and a whole search at most 897.
      if (d == WinRate::DealBatch - 1) {
        tc.Init(ctx.deal, length, false, false);
        found = tc.IsWin();
        break;
      }
      if (ctx.bot.PlayMap(tc, ctx.deal, length, &shapes)) {
        found = true;
        break;
      }
    }
  }
  // After a failed search won is false, while removed and move keep the caller's values.
  won = false;
  if (found) {
    tc.Clear(true);
    int left = 0;
    won = ctx.bot.PlayDumpMap(tc, ctx.deal, length, move, left);
    removed = length - left;
  }
  tc.Clear(true);
  return found;
}

}  // namespace

void TestInfo::Init() {
  // The extremes start at the wrong ends, so the first Add replaces both and merging a part
  // without wins changes neither. With no win they stay at INT_MAX and INT_MIN.
  minTile = minMove = INT_MAX;
  maxTile = maxMove = INT_MIN;
  totalTile = totalMove = totalWin = 0;
  plays = unsolvedDeals = 0;
  unsolvable = false;
}

void TestInfo::Add(int tileNb, int move) {
  minTile = std::min(minTile, tileNb);
  maxTile = std::max(maxTile, tileNb);
  totalTile += tileNb;
  minMove = std::min(minMove, move);
  maxMove = std::max(maxMove, move);
  totalMove += move;
}

void TestInfo::Merge(const TestInfo& o) {
  minTile = std::min(minTile, o.minTile);
  maxTile = std::max(maxTile, o.maxTile);
  totalTile += o.totalTile;
  minMove = std::min(minMove, o.minMove);
  maxMove = std::max(maxMove, o.maxMove);
  totalMove += o.totalMove;
  totalWin += o.totalWin;
  plays += o.plays;
  unsolvedDeals += o.unsolvedDeals;
  unsolvable = unsolvable || o.unsolvable;
}

TrialContext::TrialContext()
    : board(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer), pool(false, false), tiles(board, pool) {
  // Copying a map into deal can then reuse this buffer.
  deal.tiles.reserve(TileController::TileCapacity);
  bot.EndLostTrialsEarly();  // a play reads nothing of a lost deal's trial but its result
}

uint64_t WinRate::PlaySeed(uint64_t seed, int index) {
  // The multiplier is odd, so different indexes give different products and, within one test,
  // different seeds.
  return SplitMix(SplitMix(seed) ^ static_cast<uint64_t>(index) * 0xD1B54A32D192ED03ull);
}

bool WinRate::DealsEvenly(const MapData& map, int length) {
  int dealt = 0;
  for (int i = 0; i < length; ++i) {
    auto o = map.tiles[i].objectiveType;
    if (o == ObjectiveType::None || o == ObjectiveType::CharmeleonTile) ++dealt;
  }
  return dealt % 2 == 0;
}

void WinRate::RunPlays(TrialContext& ctx, const MapData& map, int length, int from, int to, uint64_t seed,
                       TestInfo& into) {
  if (from >= to) return;
  Random saved = Utils::Rand();
  // Dealing writes faces in place, so the plays work on a copy and other threads can read the same
  // map.
  ctx.deal = map;
  uint64_t split = 0;
  uint64_t shapes = 0;
  for (int i = from; i < to; ++i) {
    Utils::Rand().Seed(PlaySeed(seed, i));
    bool won = false;
    int removed = 0, move = 0;
    ++into.plays;
    if (!PlayOnce(ctx, length, split, shapes, won, removed, move)) {
      ++into.unsolvedDeals;
    } else if (won) {
      into.Add(removed, move);
      ++into.totalWin;
    }
  }
  Utils::Rand() = saved;
}

TestInfo WinRate::Run(TrialContext& ctx, const MapData& map, int length, int playCount, uint64_t seed) {
  TestInfo info;
  if (playCount <= 0) return info;
  if (!DealsEvenly(map, length)) {
    info.unsolvable = true;
    return info;
  }
  // For 100 plays the ranges are [0, 8) and [8, 100); for 5 they are [0, 5) and an empty one,
  // which RunPlays skips.
  int probe = std::min(playCount, UnsolvableProbePlays);
  RunPlays(ctx, map, length, 0, probe, seed, info);
  if (ProbeFailed(info)) {
    info.unsolvable = true;
    return info;
  }
  RunPlays(ctx, map, length, probe, playCount, seed, info);
  return info;
}

// 3 wins in 200 plays give 300 / 200, so q = 1 and r = 100: a tie with q odd, rounded up to 2. 1
// win in 200 is a tie with q = 0 and stays 0.
int WinPercent(int wins, int plays) {
  if (plays <= 0) return 0;
  long long num = static_cast<long long>(wins) * 100;
  long long q = num / plays, r = num % plays;
  if (2 * r > plays || (2 * r == plays && (q % 2) != 0)) ++q;
  return static_cast<int>(q);
}

}  // namespace Mahjong
