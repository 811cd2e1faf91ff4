#include "board/PlainTrial.h"

#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/Node.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TileUtils.h"

namespace Mahjong {

namespace {

constexpr uint32_t Above = 1;
constexpr uint32_t Left = 1u << 8;
constexpr uint32_t Right = 1u << 16;
constexpr uint32_t Gone = 0x80000000u;

// The free rule on a count word: still there, nothing above, and one side open.
uint8_t IsFree(uint32_t counts) {
  return static_cast<uint8_t>(((counts & 0xFF0000FFu) == 0) &
                              (((counts & 0xFF00u) == 0) | ((counts & 0xFF0000u) == 0)));
}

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

uint32_t PlaceKey(const Tile& t) {
  return static_cast<uint32_t>(t.gridX) | static_cast<uint32_t>(t.gridY) << 8 | static_cast<uint32_t>(t.gridL) << 16;
}

bool IsPlain(const Tile& t) {
  return t.IsNormal() && t.width == 2 && t.height == 2 && t.layer == Config::NormalLayer && t.IsUp() &&
         !t.isMarkedForDestroy && t.type >= 0;
}

// The kind's class as a byte (Begin makes sure the kinds and classes fit): equal keys match.
uint8_t KindKey(int type) {
  const int64_t match = TileUtils::MatchClass(type);
  return match == TileUtils::NoClass ? uint8_t{255} : static_cast<uint8_t>(match);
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

bool PlainTrial::Begin(TileController& tileController) {
  if (tileController.fence != nullptr || tileController.observer != nullptr || tileController.CanSeeFreeTile)
    return false;
  if (TileUtils::MaxSingleIndex < 0 || TileUtils::MaxSingleIndex + 2 > NeverMatches) return false;
  const FixedList<Tile*>& tiles = tileController.GetTiles();
  const int n = tiles.Count();
  Tile* const* src = tiles.Data();
  // The lists depend only on where the tiles lie (a cell beyond the grid holds nothing, as an
  // empty one), so a kept layout serves any grid.
  const bool sameCount = layoutCount_ == n;
  bool plain = true;
  uint32_t moved = 0;
  for (int i = 0; i < n; ++i) {
    Tile* tile = src[i];
    plain &= IsPlain(*tile);
    if (sameCount) moved |= PlaceKey(*tile) ^ layoutKey_[static_cast<size_t>(i)];
    tiles_[static_cast<size_t>(i)] = tile;
    keys_[static_cast<size_t>(i)] = KindKey(tile->type);
    free_[static_cast<size_t>(i)] = !tile->isBlock_;
  }
  if (!plain) return false;
  if (!sameCount || moved != 0) layoutPlain_ = BuildLayout(tileController);
  if (!layoutPlain_) return false;

  board_ = &tileController;
  count_ = n;
  alive_ = n;
  removedCount_ = 0;
  std::memcpy(counts_.data(), startCounts_.data(), sizeof(uint32_t) * static_cast<size_t>(n));
  std::memset(free_.data() + n, 0, 64);
  return true;
}

bool PlainTrial::BuildLayout(const TileController& tileController) {
  const FixedList<Tile*>& tiles = tileController.GetTiles();
  const int n = tiles.Count();
  Tile* const* src = tiles.Data();
  layoutCount_ = n;
  for (int i = 0; i < n; ++i) {
    layoutKey_[static_cast<size_t>(i)] = PlaceKey(*src[i]);
    src[i]->botSlot_ = i;
  }
  // A tile's own cells must hold it: overlapping tiles clear each other's cells on leaving.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k)
      if (src[i]->nodes[k] == nullptr || src[i]->nodes[k]->GetOccupied(src[i]->gridL) != src[i]) return false;
  auto slotOf = [&](const Node* node, int layer) -> int {
    const Tile* occupant = (node != nullptr ? node : &EmptyNode)->GetOccupied(layer);
    if (occupant == nullptr) return -1;
    const int slot = occupant->botSlot_;
    return slot >= 0 && slot < n && src[slot] == occupant ? slot : -2;
  };

  // Each tile's entries: its neighbours in the order a removal collects them (side cells,
  // then the cells below), once each.
  uint16_t next = 0;
  for (int j = 0; j < n; ++j) {
    const Tile& tile = *src[j];
    firstEntry_[static_cast<size_t>(j)] = next;
    Node* const* cells = tile.nodes.data();
    const Node* around[MaxEntries] = {cells[0]->GetNeighbor(Direction::Left),
                                      cells[0]->GetNeighbor(Direction::Bottom),
                                      cells[1]->GetNeighbor(Direction::Bottom),
                                      cells[1]->GetNeighbor(Direction::Right),
                                      cells[2]->GetNeighbor(Direction::Left),
                                      cells[2]->GetNeighbor(Direction::Top),
                                      cells[3]->GetNeighbor(Direction::Top),
                                      cells[3]->GetNeighbor(Direction::Right),
                                      cells[0],
                                      cells[1],
                                      cells[2],
                                      cells[3]};
    for (int c = 0; c < MaxEntries; ++c) {
      const bool below = c >= 8;
      if (below && tile.gridL == 0) break;
      const int slot = slotOf(around[c], below ? tile.gridL - 1 : tile.gridL);
      if (slot == -2) return false;
      if (slot < 0 || slot == j) continue;
      bool known = false;
      for (uint16_t e = firstEntry_[static_cast<size_t>(j)]; e < next; ++e)
        known |= entries_[e].slot == static_cast<uint32_t>(slot);
      if (!known) entries_[next++] = {0, static_cast<uint32_t>(slot)};
    }
  }
  firstEntry_[static_cast<size_t>(n)] = next;

  // The cells each tile's free rule reads, and whose leaving lowers which count.
  auto lower = [&](int reader, int owner, uint32_t delta) {
    for (uint16_t e = firstEntry_[static_cast<size_t>(owner)]; e < firstEntry_[static_cast<size_t>(owner) + 1]; ++e) {
      if (entries_[e].slot == static_cast<uint32_t>(reader)) {
        entries_[e].delta += delta;
        return true;
      }
    }
    return false;
  };
  for (int i = 0; i < n; ++i) {
    const Tile& tile = *src[i];
    Node* const* cells = tile.nodes.data();
    uint32_t counts = 0;
    auto read = [&](const Node* node, int layer, uint32_t delta) {
      const int owner = slotOf(node, layer);
      if (owner == -1) return true;
      counts += delta;
      return owner >= 0 && lower(i, owner, delta);
    };
    const int above = tile.gridL + tile.layer;
    bool known = true;
    for (int k = 0; k < 4; ++k) known &= read(cells[k], above, Above);
    known &= read(cells[0]->GetNeighbor(Direction::Left), tile.gridL, Left);
    known &= read(cells[2]->GetNeighbor(Direction::Left), tile.gridL, Left);
    known &= read(cells[1]->GetNeighbor(Direction::Right), tile.gridL, Right);
    known &= read(cells[3]->GetNeighbor(Direction::Right), tile.gridL, Right);
    if (!known) return false;
    startCounts_[static_cast<size_t>(i)] = counts;
  }
  return true;
}

bool PlainTrial::IsWin() const {
  if (board_->playMode == PlayMode::Collect) return board_->objectiveTileNb == 0;
  return alive_ == 0;
}

uint32_t PlainTrial::NextStamp() {
  if (++stamp_ == 0) {
    seen_.fill({0, 0});
    stamp_ = 1;
  }
  return stamp_;
}

void PlainTrial::Remove(int tile1, int tile2) {
  for (int slot : {tile1, tile2}) {
    counts_[static_cast<size_t>(slot)] |= Gone;
    free_[static_cast<size_t>(slot)] = 0;
    removed_[static_cast<size_t>(removedCount_++)] = static_cast<uint16_t>(slot);
  }
  alive_ -= 2;
  const Entry* begin1 = &entries_[firstEntry_[static_cast<size_t>(tile1)]];
  const Entry* end1 = &entries_[firstEntry_[static_cast<size_t>(tile1) + 1]];
  const Entry* begin2 = &entries_[firstEntry_[static_cast<size_t>(tile2)]];
  const Entry* end2 = &entries_[firstEntry_[static_cast<size_t>(tile2) + 1]];
  // Both tiles leave before any neighbour is checked again, as on the board. A count never
  // drops below zero (each occupied cell is taken off once), so the tiles that left are
  // lowered and checked too: that needs no branch, and they stay unchoosable.
  for (const Entry* e = begin1; e != end1; ++e) counts_[e->slot] -= e->delta;
  for (const Entry* e = begin2; e != end2; ++e) counts_[e->slot] -= e->delta;
  for (const Entry* e = begin1; e != end1; ++e) free_[e->slot] = IsFree(counts_[e->slot]);
  for (const Entry* e = begin2; e != end2; ++e) free_[e->slot] = IsFree(counts_[e->slot]);
}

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
    const uint8_t key = keys_[list[at]];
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

bool PlainTrial::PickSmart(int& tile1, int& tile2) {
  const uint32_t stamp = NextStamp();
  // The smart player reads the choosable tiles from the last to the first and takes the last
  // matching pair: the first repeated kind from the first slot up.
  for (int base = 0; base < count_; base += 64) {
    for (uint64_t bits = FreeBits(&free_[static_cast<size_t>(base)]); bits != 0; bits &= bits - 1) {
      const int slot = base + std::countr_zero(bits);
      const uint8_t key = keys_[static_cast<size_t>(slot)];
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

bool PlainTrial::PlayDump(int& move) {
  int steps = 0;
  for (;;) {
    if (IsWin()) {
      move = 1 + steps;
      Finish();
      return true;
    }
    int tile1 = 0;
    int tile2 = 0;
    if (!PickDump(Gather(), tile1, tile2)) {
      move = -1;
      Finish();
      return false;
    }
    Remove(tile1, tile2);
    ++steps;
  }
}

bool PlainTrial::PlaySmart() {
  for (;;) {
    if (IsWin()) {
      Finish();
      return true;
    }
    int tile1 = 0;
    int tile2 = 0;
    if (!PickSmart(tile1, tile2)) {
      Finish();
      return false;
    }
    Remove(tile1, tile2);
  }
}

void PlainTrial::Finish() {
  TileController& board = *board_;
  Tile** live = board.tiles_.Data();
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    Tile* tile = tiles_[static_cast<size_t>(i)];
    const bool gone = (counts_[static_cast<size_t>(i)] & Gone) != 0;
    // A tile left while free; the others keep the free state last found.
    tile->isBlock_ = !gone && free_[static_cast<size_t>(i)] == 0;
    if (!gone) live[kept++] = tile;
  }
  // The removals' own bookkeeping, pair by pair: each tile leaves its four cells, then the
  // pair is recorded and goes back to the pool.
  const bool undo = board.isSupportUndo;
  PoolController& pool = board.pool();
  for (int p = 0; p < removedCount_; p += 2) {
    Tile* pair[2] = {tiles_[removed_[static_cast<size_t>(p)]], tiles_[removed_[static_cast<size_t>(p) + 1]]};
    for (Tile* tile : pair) {
      tile->isMarkedForDestroy = true;
      for (int k = 0; k < 4; ++k) tile->nodes[k]->SetOccupied(tile->gridL, nullptr);
      tile->Refresh();
    }
    if (undo) board.AddUndoData(pair[0], pair[1]);
    pool.Release(pair[0]);
    pool.Release(pair[1]);
  }
  board.tiles_.Resize(kept);
  board_ = nullptr;
}

}  // namespace Mahjong
