#pragma once
// Deals face kinds in pairs, layer band by layer band, optionally checking every band with the
// smart player. The band lists are per thread, so each thread may run one deal at a time.

#include <array>
#include <cstdint>
#include <functional>

#include "base/FixedList.h"
#include "board/TileData.h"

namespace Mahjong {

class BotController;
class TileController;

using GetTypeFn = std::function<int()>;
using BandLists = std::array<FixedList<TileData*>, 6>;
using ResetGetTypeFn = std::function<void(BandLists& lists, int band)>;

struct ShuffleUtils {
  static constexpr int BandCapacity = 288;
  static constexpr int MaxFailedBands = 100;  // after this many rejections bands are accepted untried

  // Deals the first total records without checks (plain getType: uniform below MaxNormalTile).
  static void ShuffleTileType(TileData* records, int total);
  // The same, dealing the same records again and again on one thread: split starts at 0 and
  // is kept between the deals, the caller's word that only the records' kinds changed since
  // the last one, so that their split into bands is taken again without looking at them.
  static void ShuffleTileType(TileData* records, int total, uint64_t& split);
  static void ShuffleTileType(TileData* records, int total, const GetTypeFn& getType);
  // Deals with band checks; tileController is used for trial boards and left empty.
  static void ShuffleTileType(BotController& bot, TileController& tileController, TileData* records, int total);
  static void ShuffleTileType(BotController& bot, TileController& tileController, TileData* records, int total,
                              const GetTypeFn& getType, const ResetGetTypeFn& resetGetType);
  // Number of distinct cells of the records from the second on.
  static int GetTotalColumn(const TileData* records, int total);
};

}  // namespace Mahjong
