// The compact game's pair searches: the players' picks and the board's searches they follow,
// on the choosable slots.

#include <array>
#include <bit>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Extensions.h"
#include "board/PlainTrial.h"
#include "board/Utils.h"

namespace Mahjong {

namespace {

// 64 bytes of 0 or 1 as 64 bits, the first byte lowest, without a branch: only the walk over
// the set bits has any.
uint64_t FreeBits(const uint8_t* bytes) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  for (int k = 0; k < 4; ++k) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    const __m128i set = _mm_cmpgt_epi8(chunk, _mm_setzero_si128());
    bits |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(set))) << (16 * k);
  }
#else
  // The product moves each byte's bit to its own place in the top byte; no two meet.
  for (int k = 0; k < 8; ++k) {
    uint64_t x;
    std::memcpy(&x, bytes + 8 * k, sizeof x);
    bits |= ((x * 0x0102040810204080ull) >> 56) << (8 * k);
  }
#endif
  return bits;
}

// For each byte value, the places of its set bits from the lowest (a byte each) and how many.
struct PackTable {
  std::array<uint64_t, 256> places{};
  std::array<uint8_t, 256> counts{};
};

constexpr PackTable MakePackTable() {
  PackTable table;
  for (int value = 0; value < 256; ++value) {
    int n = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if ((value >> bit) & 1) {
        table.places[static_cast<size_t>(value)] |= static_cast<uint64_t>(bit) << (8 * n);
        ++n;
      }
    }
    table.counts[static_cast<size_t>(value)] = static_cast<uint8_t>(n);
  }
  return table;
}

}  // namespace

int PlainTrial::Gather() {
  uint16_t* list = list_.data();
  int n = 0;
#if defined(__SSE2__)
  // Eight slots at a time, without a branch: the places of the set bits of each byte of the
  // mask come from a table, widened to slot numbers and stored whole; the count moves on by
  // the number of set bits, so the next store overwrites what lies past them.
  static constexpr PackTable pack = MakePackTable();
  const __m128i zero = _mm_setzero_si128();
  for (int base = 0; base < count_; base += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&free_[static_cast<size_t>(base)]));
    const int mask = _mm_movemask_epi8(_mm_cmpgt_epi8(chunk, zero));
    for (int half = 0; half < 2; ++half) {
      const int bits = (mask >> (8 * half)) & 0xFF;
      const __m128i places = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(pack.places[bits])), zero);
      const __m128i slots = _mm_add_epi16(places, _mm_set1_epi16(static_cast<short>(base + 8 * half)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(list + n), slots);
      n += pack.counts[bits];
    }
  }
#else
  for (int base = 0; base < count_; base += 64)
    for (uint64_t bits = FreeBits(&free_[static_cast<size_t>(base)]); bits != 0; bits &= bits - 1)
      list[n++] = static_cast<uint16_t>(base + std::countr_zero(bits));
#endif
  return n;
}

bool PlainTrial::PickDump(int count, int& tile1, int& tile2) {
  if (count < 2) return false;
  const uint32_t stamp = NextStamp();
  uint16_t* list = list_.data();
  Random& source = Utils::Rand();
  Random rand = source;
  bool found = false;
  auto settle = [&](int at) {
    const uint8_t key = plainKeys_[list[at]];
    if (key == NeverMatches) return false;
    Seen& seen = seen_[key];
    if (seen.stamp == stamp) {
      tile1 = list[at];
      tile2 = list[seen.at];
      return true;
    }
    seen = {stamp, at};
    return false;
  };
  int m = count;
  for (; m > 1 && !found; --m) {
    const int k = rand.Next(m);
    std::swap(list[k], list[m - 1]);
    found = settle(m - 1);
  }
  if (!found) {
    found = settle(0);
  } else {
    for (; m > 1; --m) rand.Next(m);
  }
  source = rand;
  return found;
}

bool PlainTrial::PickDumpSpecial(int count, int& tile1, int& tile2, bool& thaw) {
  uint16_t* list = list_.data();
  Extensions::ShuffleBy(count, [list](int k, int last) { std::swap(list[k], list[last]); });
  int at1 = 0;
  int at2 = 0;
  thaw = false;
  bool found = objectives_ > 0 && FirstObjectivePair(count, at1, at2);
  if (!found && blockers_ > 0 && LastBlockerPair(count, at1, at2)) {
    found = true;
    thaw = frozen_[list[at1]] != 0;
  }
  if (!found) found = LastPlainPair(count, at1, at2);
  if (!found) return false;
  tile1 = list[at1];
  tile2 = list[at2];
  return true;
}

bool PlainTrial::FirstObjectivePair(int count, int& at1, int& at2) {
  // The first place with a partner after it, and its first partner: from the last place down,
  // each kind's nearest later partner is the one met last. A pair holds an objective and
  // neither frozen tiles nor power-ups: a chameleon with a tile of its class, or two animals
  // matched by their animal.
  const uint32_t stamp = NextStamp();
  const uint16_t* list = list_.data();
  int best = -1;
  int partner = -1;
  for (int i = count - 1; i >= 0; --i) {
    const size_t slot = list[i];
    if ((frozen_[slot] | unmatchable_[slot]) != 0) continue;
    const uint8_t specified = specified_[slot];
    const uint8_t key = keys_[slot];
    // An animal that leaves by itself and a kind of no class pair with nothing.
    if (specified == 0 && key == NeverMatches) continue;
    const Seen& later = specified != 0     ? seenSpecified_[specified]
                        : chameleon_[slot] ? seenAny_[key]
                                           : seenChameleon_[key];
    if (later.stamp == stamp) {
      best = i;
      partner = later.at;
    }
    if (specified != 0) {
      seenSpecified_[specified] = {stamp, i};
      continue;
    }
    seenAny_[key] = {stamp, i};
    if (chameleon_[slot] != 0) seenChameleon_[key] = {stamp, i};
  }
  if (best < 0) return false;
  at1 = best;
  at2 = partner;
  return true;
}

bool PlainTrial::LastBlockerPair(int count, int& at1, int& at2) {
  // The last place with a partner after it, and its last partner: from the last place down,
  // the first hit, each kind's partner being the one met first. A pair is two frozen tiles, or
  // two tiles of one class without objectives, power-ups or ice of which one has a blocker.
  const uint32_t stamp = NextStamp();
  const uint16_t* list = list_.data();
  int lastFrozen = -1;
  for (int i = count - 1; i >= 0; --i) {
    const size_t slot = list[i];
    if (unmatchable_[slot] != 0) continue;
    if (frozen_[slot] != 0) {
      if (lastFrozen >= 0) {
        at1 = i;
        at2 = lastFrozen;
        return true;
      }
      lastFrozen = i;
      continue;
    }
    const uint8_t key = keys_[slot];
    if (key == NeverMatches || chameleon_[slot] != 0) continue;
    Seen& any = seenAny_[key];
    Seen& blocker = seenChameleon_[key];  // the last with a blocker
    const Seen& partner = byKind_[slot] != 0 ? any : blocker;
    if (partner.stamp == stamp) {
      at1 = i;
      at2 = partner.at;
      return true;
    }
    if (any.stamp != stamp) any = {stamp, i};
    if (byKind_[slot] != 0 && blocker.stamp != stamp) blocker = {stamp, i};
  }
  return false;
}

bool PlainTrial::LastPlainPair(int count, int& at1, int& at2) {
  // From the last place down, the first kind met again: the last place with a partner after it.
  const uint32_t stamp = NextStamp();
  const uint16_t* list = list_.data();
  for (int i = count - 1; i >= 0; --i) {
    const uint8_t key = plainKeys_[list[i]];
    if (key == NeverMatches) continue;
    Seen& seen = seen_[key];
    if (seen.stamp == stamp) {
      at1 = i;
      at2 = seen.at;
      return true;
    }
    seen = {stamp, i};
  }
  return false;
}

bool PlainTrial::PickSmart(int& tile1, int& tile2) {
  const uint32_t stamp = NextStamp();
  // The smart player reads the choosable tiles from the last to the first and takes the last
  // matching pair: the first repeated kind from the first slot up.
  for (int base = 0; base < count_; base += 64) {
    for (uint64_t bits = FreeBits(&free_[static_cast<size_t>(base)]); bits != 0; bits &= bits - 1) {
      const int slot = base + std::countr_zero(bits);
      const uint8_t key = plainKeys_[static_cast<size_t>(slot)];
      if (key == NeverMatches) continue;
      Seen& seen = seen_[key];
      if (seen.stamp == stamp) {
        tile1 = slot;
        tile2 = seen.at;
        return true;
      }
      seen = {stamp, slot};
    }
  }
  return false;
}

bool PlainTrial::PickObjective(int& tile1, int& tile2) {
  // The board's search reads the choosable tiles from the last slot to the first and takes the
  // first tile with a later partner, a pair holding a chameleon, and the first such partner:
  // the highest slot with a lower partner, and of its partners the highest. Frozen tiles and
  // power-ups are no such partners. Only the classes of the free chameleons pair, and of each
  // the highest free tile is the one that may: with the highest chameleon below it, or, being
  // one, with the next tile of its class below.
  if (chameleonCount_ == 0 && specifiedCount_ == 0) return false;  // only animals that leave by themselves
  const uint32_t stamp = NextStamp();
  int classes = 0;
  int kept = 0;
  for (int k = 0; k < chameleonCount_; ++k) {
    const uint16_t slot = chameleonSlots_[static_cast<size_t>(k)];
    if ((counts_[slot] & Gone) != 0) continue;  // gone for good
    chameleonSlots_[static_cast<size_t>(kept++)] = slot;
    if (free_[slot] == 0 || keys_[slot] == NeverMatches || frozen_[slot] != 0) continue;
    Seen& highest = seenChameleon_[keys_[slot]];
    if (highest.stamp != stamp) {
      highest = {stamp, slot};
      classes_[static_cast<size_t>(classes++)] = keys_[slot];
    } else if (slot > highest.at) {
      highest.at = slot;
    }
  }
  chameleonCount_ = kept;
  auto pairs = [this](int slot) {
    return free_[static_cast<size_t>(slot)] != 0 && frozen_[static_cast<size_t>(slot)] == 0;
  };
  int best = -1;
  int bestPartner = -1;
  for (int c = 0; c < classes; ++c) {
    const uint8_t key = classes_[static_cast<size_t>(c)];
    int top = highestOfKey_[key];
    while (!pairs(top)) top = nextOfKey_[static_cast<size_t>(top)];  // the chameleon is there
    if (top <= best) continue;
    int partner = seenChameleon_[key].at;
    if (chameleon_[static_cast<size_t>(top)] != 0) {
      partner = nextOfKey_[static_cast<size_t>(top)];
      while (partner >= 0 && !pairs(partner)) partner = nextOfKey_[static_cast<size_t>(partner)];
      if (partner < 0) continue;
    }
    best = top;
    bestPartner = partner;
  }
  // An animal matched by its animal pairs with the next free one of its kind below it.
  if (specifiedCount_ > 0) {
    int highest[4] = {-1, -1, -1, -1};
    int second[4] = {-1, -1, -1, -1};
    kept = 0;
    for (int k = 0; k < specifiedCount_; ++k) {
      const uint16_t slot = specifiedSlots_[static_cast<size_t>(k)];
      if ((counts_[slot] & Gone) != 0) continue;
      specifiedSlots_[static_cast<size_t>(kept++)] = slot;
      if (!pairs(slot) || unmatchable_[slot] != 0) continue;
      const size_t kind = specified_[slot];
      if (slot > highest[kind]) {
        second[kind] = highest[kind];
        highest[kind] = slot;
      } else if (slot > second[kind]) {
        second[kind] = slot;
      }
    }
    specifiedCount_ = kept;
    for (size_t kind = 1; kind < 4; ++kind) {
      if (second[kind] < 0 || highest[kind] <= best) continue;
      best = highest[kind];
      bestPartner = second[kind];
    }
  }
  if (best < 0) return false;
  tile1 = best;
  tile2 = bestPartner;
  return true;
}

bool PlainTrial::PickBlocker(int& tile1, int& tile2) {
  // The board's search takes the last pair of its list from the last slot to the first: the
  // lowest tile with a partner below it, and its lowest partner. A pair is two frozen tiles,
  // or two tiles of one class without objectives or ice of which one has a blocker that pairs
  // by kind (a power-up matches nothing). So the candidates are the second-lowest free frozen
  // tile with the lowest, and in each class with a free such blocker, the lowest free tile of
  // the class with the lowest such blocker, or with the second-lowest when it is that blocker.
  // The list drops the tiles gone or without a blocker now, for good.
  // Most moves find none of them free (a wrap opens as soon as it is): then no pair, and the
  // list is left as it is (its tiles are read the same way next time).
  uint8_t anyFree = 0;
  for (int k = 0; k < blockerCount_; ++k) anyFree |= free_[blockerSlots_[static_cast<size_t>(k)]];
  if (anyFree == 0) return false;
  int frozen[2] = {-1, -1};
  int best = -1;
  int partner = -1;
  const uint32_t stamp = NextStamp();
  int kept = 0;
  for (int k = 0; k < blockerCount_; ++k) {
    const uint16_t slot = blockerSlots_[static_cast<size_t>(k)];
    if ((counts_[slot] & Gone) != 0 || (frozen_[slot] | byKind_[slot]) == 0) continue;
    blockerSlots_[static_cast<size_t>(kept++)] = slot;
    if (free_[slot] == 0) continue;
    if (frozen_[slot] != 0) {
      // The list runs up the slots: the first two are the lowest.
      if (unmatchable_[slot] != 0 || frozen[1] >= 0) continue;
      frozen[frozen[0] < 0 ? 0 : 1] = slot;
      continue;
    }
    const uint8_t key = keys_[slot];
    if (chameleon_[slot] != 0 || key == NeverMatches || seen_[key].stamp == stamp) continue;
    seen_[key] = {stamp, 0};
    int lowest = -1;
    int second = -1;
    int lowestBlocker = -1;
    for (int t = highestOfKey_[key]; t >= 0; t = nextOfKey_[static_cast<size_t>(t)]) {
      const size_t at = static_cast<size_t>(t);
      if ((free_[at] & static_cast<uint8_t>((frozen_[at] | chameleon_[at]) == 0)) == 0) continue;
      second = lowest;
      lowest = t;
      if (byKind_[at] != 0) lowestBlocker = t;
    }
    if (second < 0) continue;
    const int top = lowestBlocker == lowest ? second : lowestBlocker;
    if (best < 0 || top < best) {
      best = top;
      partner = lowest;
    }
  }
  blockerCount_ = kept;
  if (frozen[1] >= 0 && (best < 0 || frozen[1] < best)) {
    best = frozen[1];
    partner = frozen[0];
  }
  if (best < 0) return false;
  tile1 = best;
  tile2 = partner;
  return true;
}

}  // namespace Mahjong
