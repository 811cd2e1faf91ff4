#include "board/ShuffleUtils.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "board/BotController.h"
#include "board/TileController.h"
#include "board/TileUtils.h"
#include "board/Utils.h"

namespace Mahjong {

namespace {

constexpr int BandCount = 6;

// The band lists and the backup of the band being dealt: made once per thread, emptied at
// the start of every deal, so a thread deals without touching the heap.
struct DealLists {
  BandLists bands{FixedList<TileData*>(ShuffleUtils::BandCapacity), FixedList<TileData*>(ShuffleUtils::BandCapacity),
                  FixedList<TileData*>(ShuffleUtils::BandCapacity), FixedList<TileData*>(ShuffleUtils::BandCapacity),
                  FixedList<TileData*>(ShuffleUtils::BandCapacity), FixedList<TileData*>(ShuffleUtils::BandCapacity)};
  FixedList<TileData*> backup{ShuffleUtils::BandCapacity};
};

DealLists& Lists() {
  thread_local DealLists lists;
  return lists;
}

bool IsDealt(const TileData& record) {
  return record.objectiveType == ObjectiveType::None || record.objectiveType == ObjectiveType::CharmeleonTile;
}

int PlainType() { return Utils::Rand().Next(TileUtils::MaxNormalTile()); }

// Splits the dealt records into bands: a new band starts only after an even number of dealt
// records, so every band but the last can be paired within itself. Returns the number dealt.
int BuildBands(BandLists& bands, TileData* records, int total) {
  for (auto& band : bands) band.Clear();
  int band = 0;
  int count = 0;
  bool pending = false;
  for (int i = 0; i < total; ++i) {
    TileData& record = records[i];
    const bool want = pending || record.gridL > band;
    // A board with more layers than bands keeps the rest in the top band.
    const bool advance = want && count % 2 == 0 && band < BandCount - 1;
    if (advance) ++band;
    if (IsDealt(record)) {
      bands[band].Add(&record);
      ++count;
    }
    pending = want && !advance;
  }
  return count;
}

// Gives the band's first record and a random other one the same kind. A lone last record
// (an odd number dealt) gets a kind of its own.
template <typename GetType>
void PairBand(FixedList<TileData*>& list, GetType& getType) {
  TileData* first = list[0];
  list.RemoveAt(0);
  const int kind = getType();
  first->type = kind;
  if (list.Count() == 0) return;
  const int j = Utils::Rand().Next(list.Count());
  TileData* second = list[j];
  list.RemoveAt(j);
  second->type = kind;
}

template <typename GetType>
void DealUnchecked(TileData* records, int total, GetType& getType) {
  BandLists& bands = Lists().bands;
  int count = BuildBands(bands, records, total);
  int band = 0;
  while (count > 0) {
    while (bands[band].Count() == 0) ++band;
    PairBand(bands[band], getType);
    count -= 2;
  }
}

// The smart player's trial of one band. A band holding a power-up (never matched) or an odd
// number of frozen tiles (they thaw only in pairs) can never be cleared: its game is played
// only as far as it may still draw random numbers, which only a chameleon's hand-over does,
// so a band without a chameleon is not laid at all. An observer is told of every move, so
// with one the game is played out. The trial board is empty afterwards.
bool TryBand(BotController& bot, TileController& tileController, const FixedList<TileData*>& band) {
  bool powerup = false;
  bool chameleon = false;
  int frozen = 0;
  for (const TileData* record : band) {
    powerup |= record->powerupType != PowerupType::None;
    chameleon |= record->objectiveType == ObjectiveType::CharmeleonTile;
    frozen += record->blockerType == BlockerType::Frozen;
  }
  const bool clearable = tileController.observer != nullptr || (!powerup && frozen % 2 == 0);
  if (clearable || chameleon) return bot.PlayBand(tileController, band.Data(), band.Count(), !clearable);
  // The board as the trial would leave it: laid (in Classic mode, without objectives), cleared.
  int maxLayer = INT_MIN;
  for (const TileData* record : band) maxLayer = std::max(maxLayer, record->gridL);
  tileController.Clear(true);
  tileController.useViewTile = false;
  tileController.CanSeeFreeTile = false;
  tileController.playMode = PlayMode::Classic;
  tileController.isFenceOpen = true;
  tileController.fence = nullptr;
  tileController.objectiveTileNb = 0;
  tileController.maxLayer = maxLayer;
  return false;
}

struct NoReset {
  void operator()(BandLists&, int) const {}
};

template <typename GetType, typename ResetGetType>
void DealChecked(BotController& bot, TileController& tileController, TileData* records, int total, GetType& getType,
                 ResetGetType& resetGetType) {
  DealLists& lists = Lists();
  BandLists& bands = lists.bands;
  int count = BuildBands(bands, records, total);
  int band = 0;
  lists.backup.Copy(bands[0]);
  int failures = 0;
  while (count > 0) {
    // The band is fully dealt: try it alone. An empty band between two others plays an empty
    // board, which is won, and is passed over.
    while (bands[band].Count() == 0) {
      if (failures > ShuffleUtils::MaxFailedBands || TryBand(bot, tileController, lists.backup)) {
        ++band;
        lists.backup.Copy(bands[band]);
      } else {
        bands[band].Copy(lists.backup);
        resetGetType(bands, band);
        ++failures;
        count += bands[band].Count();
      }
    }
    PairBand(bands[band], getType);
    count -= 2;
  }
  tileController.Clear(true);
}

}  // namespace

void ShuffleUtils::ShuffleTileType(TileData* records, int total) {
  auto getType = PlainType;
  DealUnchecked(records, total, getType);
}

void ShuffleUtils::ShuffleTileType(TileData* records, int total, const GetTypeFn& getType) {
  DealUnchecked(records, total, getType);
}

void ShuffleUtils::ShuffleTileType(BotController& bot, TileController& tileController, TileData* records, int total) {
  auto getType = PlainType;
  NoReset reset;
  DealChecked(bot, tileController, records, total, getType, reset);
}

void ShuffleUtils::ShuffleTileType(BotController& bot, TileController& tileController, TileData* records, int total,
                                   const GetTypeFn& getType, const ResetGetTypeFn& resetGetType) {
  if (resetGetType) {
    DealChecked(bot, tileController, records, total, getType, resetGetType);
  } else {
    NoReset reset;
    DealChecked(bot, tileController, records, total, getType, reset);
  }
}

int ShuffleUtils::GetTotalColumn(const TileData* records, int total) {
  std::unordered_set<int> cells;
  for (int i = 1; i < total; ++i) cells.insert(records[i].gridX + 1000 * records[i].gridY);
  return static_cast<int>(cells.size());
}

}  // namespace Mahjong
