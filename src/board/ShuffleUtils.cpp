#include "board/ShuffleUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <unordered_set>

#include "board/BotController.h"
#include "board/TileController.h"
#include "board/TileUtils.h"
#include "board/Utils.h"

namespace Mahjong {

namespace {

constexpr int BandCount = 6;

// The place of each set bit of a byte, by rank.
constexpr std::array<std::array<uint8_t, 8>, 256> BitsOfBytes = [] {
  std::array<std::array<uint8_t, 8>, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    int rank = 0;
    for (int bit = 0; bit < 8; ++bit)
      if ((byte >> bit & 1) != 0)
        table[static_cast<size_t>(byte)][static_cast<size_t>(rank++)] = static_cast<uint8_t>(bit);
  }
  return table;
}();

// The place of the rank-th (from 0) set bit of word, which has more than rank set: the bytes'
// running counts side by side, the first byte whose count passes rank, the bit within it.
int NthSetBit(uint64_t word, int rank) {
  constexpr uint64_t Ones = 0x0101010101010101ull;
  constexpr uint64_t Highs = 0x8080808080808080ull;
  uint64_t counts = word - ((word >> 1) & 0x5555555555555555ull);
  counts = (counts & 0x3333333333333333ull) + ((counts >> 2) & 0x3333333333333333ull);
  counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  const uint64_t running = counts * Ones;  // byte b: the bits set in bytes 0 to b (64 at most)
  const uint64_t passed = ((running | Highs) - static_cast<uint64_t>(rank + 1) * Ones) & Highs;
  const int byte = std::countr_zero(passed) >> 3;
  const int before = static_cast<int>(((running << 8) >> (8 * byte)) & 0xFF);
  return 8 * byte + BitsOfBytes[(word >> (8 * byte)) & 0xFF][static_cast<size_t>(rank - before)];
}

// The split of the records last dealt on the thread into bands. A deal changes only the kinds,
// so the next deal of the same records takes the split again once each record's layer and
// whether it is dealt, all that the split reads, are found unchanged, or without looking
// when the caller holds the serial of this split (its word that only the kinds changed).
struct KeptSplit {
  static constexpr int Capacity = BandCount * ShuffleUtils::BandCapacity;
  const TileData* records = nullptr;  // null: nothing kept
  uint64_t serial = 0;                // a new one for every split kept on the thread
  int total = 0;
  int count = 0;
  std::array<int64_t, Capacity> keys;  // each record's layer and whether it is dealt
  std::array<int, BandCount> sizes;
  std::array<std::array<TileData*, ShuffleUtils::BandCapacity>, BandCount> bands;
};

// The band lists and the band being dealt: made once per thread, emptied at the start of
// every deal, so a thread deals without touching the heap.
struct DealLists {
  BandLists bands{FixedList<TileData*>(ShuffleUtils::BandCapacity), FixedList<TileData*>(ShuffleUtils::BandCapacity),
                  FixedList<TileData*>(ShuffleUtils::BandCapacity), FixedList<TileData*>(ShuffleUtils::BandCapacity),
                  FixedList<TileData*>(ShuffleUtils::BandCapacity), FixedList<TileData*>(ShuffleUtils::BandCapacity)};
  KeptSplit kept;
  uint64_t serials = 0;
};

DealLists& Lists() {
  thread_local DealLists lists;
  return lists;
}

bool IsDealt(const TileData& record) {
  return record.objectiveType == ObjectiveType::None || record.objectiveType == ObjectiveType::CharmeleonTile;
}

// The plain kinds: uniform below MaxNormalTile, from the thread's source (looked up once).
struct PlainType {
  Random& rand = Utils::Rand();
  int kinds = TileUtils::MaxNormalTile();
  int operator()() { return rand.Next(kinds); }
};

int64_t SplitKey(const TileData& record) { return static_cast<int64_t>(record.gridL) * 2 + IsDealt(record); }

// Splits the dealt records into bands: a new band starts only after an even number of dealt
// records, so every band but the last can be paired within itself. Returns the number dealt.
int SplitBands(BandLists& bands, TileData* records, int total) {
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

// The kept split of the same records when it still holds, else SplitBands into the lists,
// kept when it fits. Returns the number dealt; the bands dealt from are set in from.
int Split(DealLists& lists, TileData* records, int total, std::array<TileData* const*, BandCount>& from,
          std::array<int, BandCount>& sizes, uint64_t* serial = nullptr) {
  KeptSplit& kept = lists.kept;
  BandLists& bands = lists.bands;
  if (kept.records == records && kept.total == total) {
    int i = serial != nullptr && *serial == kept.serial ? total : 0;
    while (i < total && SplitKey(records[i]) == kept.keys[static_cast<size_t>(i)]) ++i;
    if (i == total) {
      for (int b = 0; b < BandCount; ++b) from[static_cast<size_t>(b)] = kept.bands[static_cast<size_t>(b)].data();
      sizes = kept.sizes;
      if (serial != nullptr) *serial = kept.serial;
      return kept.count;
    }
  }
  kept.records = nullptr;
  const int count = SplitBands(bands, records, total);
  for (int b = 0; b < BandCount; ++b) {
    from[static_cast<size_t>(b)] = bands[b].Data();
    sizes[static_cast<size_t>(b)] = bands[b].Count();
  }
  if (total <= KeptSplit::Capacity) {
    for (int i = 0; i < total; ++i) kept.keys[static_cast<size_t>(i)] = SplitKey(records[i]);
    for (int b = 0; b < BandCount; ++b) {
      kept.sizes[static_cast<size_t>(b)] = bands[b].Count();
      std::copy(bands[b].begin(), bands[b].end(), kept.bands[static_cast<size_t>(b)].begin());
    }
    kept.records = records;
    kept.total = total;
    kept.count = count;
    kept.serial = ++lists.serials;
  }
  if (serial != nullptr) *serial = kept.records != nullptr ? kept.serial : 0;
  return count;
}

// Split into the band lists, which the checked deal empties and hands to resetGetType.
int BuildBands(DealLists& lists, TileData* records, int total) {
  std::array<TileData* const*, BandCount> from{};
  std::array<int, BandCount> sizes{};
  const int count = Split(lists, records, total, from, sizes);
  for (int b = 0; b < BandCount; ++b) {
    FixedList<TileData*>& band = lists.bands[b];
    if (from[static_cast<size_t>(b)] == band.Data()) continue;
    band.Resize(sizes[static_cast<size_t>(b)]);
    std::copy_n(from[static_cast<size_t>(b)], sizes[static_cast<size_t>(b)], band.Data());
  }
  return count;
}

// Deals a band: its first waiting record and a random other one get a kind, pair by pair,
// the other drawn from rand by its place among the waiting ones in list order; a lone last
// record (an odd number dealt) gets a kind of its own. The list stays whole (a rejected band
// starts over from it): a bit for each record still waiting, so that taking one moves nothing
// and the n-th waiting one is found by counting.
template <typename Kind>
[[gnu::always_inline]] inline void PairBand(TileData* const* items, int n, Random& rand, const Kind& kindOf) {
  if (n <= 64) {
    // Most bands fit one word, which stays in a register.
    uint64_t waiting = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    for (int left = n; left > 0;) {
      TileData* record = items[std::countr_zero(waiting)];
      waiting &= waiting - 1;
      const int kind = kindOf();
      record->type = kind;
      if (--left == 0) return;
      const int bit = NthSetBit(waiting, rand.Next(left));
      waiting &= ~(uint64_t{1} << bit);
      --left;
      items[bit]->type = kind;
    }
    return;
  }
  constexpr int Words = (ShuffleUtils::BandCapacity + 63) / 64;
  std::array<uint64_t, Words> waiting;
  std::array<int, Words> counts;  // the bits set in each word
  for (int w = 0; w < Words; ++w) {
    const int bits = std::clamp(n - 64 * w, 0, 64);
    waiting[static_cast<size_t>(w)] = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    counts[static_cast<size_t>(w)] = bits;
  }
  int first = 0;  // no record waits in the words before it
  for (int left = n; left > 0;) {
    while (waiting[static_cast<size_t>(first)] == 0) ++first;
    uint64_t& word = waiting[static_cast<size_t>(first)];
    TileData* record = items[64 * first + std::countr_zero(word)];
    word &= word - 1;
    --counts[static_cast<size_t>(first)];
    const int kind = kindOf();
    record->type = kind;
    if (--left == 0) return;
    int j = rand.Next(left);
    int w = first;
    while (j >= counts[static_cast<size_t>(w)]) j -= counts[static_cast<size_t>(w++)];
    uint64_t& other = waiting[static_cast<size_t>(w)];
    const int bit = NthSetBit(other, j);
    other &= ~(uint64_t{1} << bit);
    --counts[static_cast<size_t>(w)];
    --left;
    items[64 * w + bit]->type = kind;
  }
}

// The plain kinds and the places are drawn from one source: a copy of it while the band is
// dealt, written back after, so that it stays in registers. Any other getType may draw from
// the source itself.
template <typename GetType>
void DealBand(TileData* const* items, int n, GetType& getType) {
  if constexpr (std::is_same_v<GetType, PlainType>) {
    Random rand = getType.rand;
    PairBand(items, n, rand, [&] { return rand.Next(getType.kinds); });
    getType.rand = rand;
  } else {
    PairBand(items, n, Utils::Rand(), getType);
  }
}

template <typename GetType>
void DealUnchecked(TileData* records, int total, GetType& getType, uint64_t* serial = nullptr) {
  DealLists& lists = Lists();
  std::array<TileData* const*, BandCount> from{};
  std::array<int, BandCount> sizes{};
  Split(lists, records, total, from, sizes, serial);
  for (int b = 0; b < BandCount; ++b) DealBand(from[static_cast<size_t>(b)], sizes[static_cast<size_t>(b)], getType);
}

// What a band's trial depends on besides the kinds, read once per deal: a deal changes only
// the kinds of its records.
struct BandTraits {
  bool known = false;
  bool clearable = false;
  bool chameleon = false;
  int maxLayer = INT_MIN;
};

// The smart player's trial of one band. A band holding a power-up (never matched) or an odd
// number of frozen tiles (they thaw only in pairs) can never be cleared: its game is played
// only as far as it may still draw random numbers, which only a chameleon's hand-over does,
// so a band without a chameleon is not laid at all (nor the board cleared again when the
// last trial left it cleared). An observer is told of every move, so with one the game is
// played out. The trial board is empty afterwards.
bool TryBand(BotController& bot, TileController& tileController, const FixedList<TileData*>& band, BandTraits& traits,
             bool cleared) {
  if (!traits.known) {
    bool powerup = false;
    int frozen = 0;
    for (const TileData* record : band) {
      powerup |= record->powerupType != PowerupType::None;
      traits.chameleon |= record->objectiveType == ObjectiveType::CharmeleonTile;
      frozen += record->blockerType == BlockerType::Frozen;
      traits.maxLayer = std::max(traits.maxLayer, record->gridL);
    }
    traits.clearable = tileController.observer != nullptr || (!powerup && frozen % 2 == 0);
    traits.known = true;
  }
  if (traits.clearable || traits.chameleon)
    return bot.PlayBand(tileController, band.Data(), band.Count(), !traits.clearable);
  // The board as the trial would leave it: laid (in Classic mode, without objectives), cleared.
  if (!cleared) tileController.Clear(true);
  tileController.useViewTile = false;
  tileController.CanSeeFreeTile = false;
  tileController.playMode = PlayMode::Classic;
  tileController.isFenceOpen = true;
  tileController.fence = nullptr;
  tileController.objectiveTileNb = 0;
  tileController.maxLayer = traits.maxLayer;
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
  int count = BuildBands(lists, records, total);
  int band = 0;
  bool dealt = false;  // bands[band] is dealt, to be tried
  int failures = 0;
  bool cleared = false;  // every trial leaves the board as Clear(true) does
  std::array<BandTraits, BandCount> traits{};
  while (count > 0) {
    // The band is fully dealt: try it alone. An empty band between two others plays an empty
    // board, which is won, and is passed over. The accepted bands' lists are emptied, so
    // resetGetType sees the rejected band and those above it whole, the ones below empty.
    if (dealt) {
      if (failures > ShuffleUtils::MaxFailedBands ||
          TryBand(bot, tileController, bands[band], traits[static_cast<size_t>(band)], cleared)) {
        bands[band].Clear();
        ++band;
      } else {
        resetGetType(bands, band);
        ++failures;
        count += bands[band].Count();
      }
      cleared = true;
    }
    const int size = bands[band].Count();
    DealBand(bands[band].Data(), size, getType);
    count -= size + size % 2;
    dealt = true;
  }
  tileController.Clear(true);
}

}  // namespace

void ShuffleUtils::ShuffleTileType(TileData* records, int total) {
  PlainType getType;
  DealUnchecked(records, total, getType);
}

void ShuffleUtils::ShuffleTileType(TileData* records, int total, uint64_t& split) {
  PlainType getType;
  DealUnchecked(records, total, getType, &split);
}

void ShuffleUtils::ShuffleTileType(TileData* records, int total, const GetTypeFn& getType) {
  DealUnchecked(records, total, getType);
}

void ShuffleUtils::ShuffleTileType(BotController& bot, TileController& tileController, TileData* records, int total) {
  PlainType getType;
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
