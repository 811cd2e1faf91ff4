#pragma once
// The automatic players' trial game on a board of 2 x 2 and 4 x 4 tiles on one layer each,
// played on compact data by slot (the tile's place in the live list when the game began)
// instead of on the cells. Animals (those that leave by themselves and those matched by their animal),
// chameleons, power-ups (never matched), frozen, flip, hidden and (two- and four-sided)
// wrapped tiles and the fence (a 4 x 4 tile on two layers, never matched) may lie among them.
//
// On such a board a removal only changes whether its neighbours are free, so each tile keeps
// counts of the occupied cells above it, to its left and to its right, and each tile knows
// whose counts its leaving lowers. The players make the same choices with the same random
// draws as on the live board; the board itself (cells, live list, free flags, undo history,
// pool) is brought up to date once, when the game ends, exactly as the removals would have
// left it. The neighbour lists depend only on where the tiles lie, so they are built once per
// layout and kept while games replay the same layout with other faces.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "board/Config.h"
#include "board/Node.h"
#include "board/Types.h"

namespace Mahjong {

class BoardController;
class Tile;
class TileController;
struct MapData;
struct TileData;

class PlainTrial {
 public:
  PlainTrial() = default;
  PlainTrial(const PlainTrial&) = delete;
  PlainTrial& operator=(const PlainTrial&) = delete;

  // Takes the board for one game. False, changing nothing on the board, when it holds anything
  // but face-up 2 x 2 and 4 x 4 tiles (flip tiles face down too; wraps without views) and the
  // board's fence, has an observer or the free-tile display, or tiles that overlap: such a
  // board is played the ordinary way.
  bool Begin(TileController& tileController);
  // The players of BotController, on the board taken by Begin; each ends the game. With
  // whileDrawing the smart player stops (losing) as soon as no objective is left.
  bool PlayDump(int& move);
  bool PlaySmart(bool whileDrawing = false);
  // The smart player's game on a trial board of the records (as Init of records lays it)
  // played without laying it: the board must be empty, with no history and no observer, and
  // is left as laying, playing and clearing the trial would leave it. Nothing when the
  // records are not for the compact game (then lay them and play the ordinary way). With a
  // fence the board's fence is left on the idle tile of the pool that laying would have taken
  // for it, so records with a fence need that many idle tiles in a pool that keeps them.
  std::optional<bool> PlayRecords(TileController& tileController, TileData* const* records, int n, bool whileDrawing);
  // The same for the smart player's game on a whole map's first length records, as Init of the
  // map without views or undo lays it (in the map's mode), played without laying it. A caller
  // that plays the same map again and again may keep shapes (0 at first) between the games: it
  // is its word that only the kinds of the records changed since the last one, so that they
  // are not looked at one by one again while no other game was played on their layout.
  std::optional<bool> PlayMap(TileController& tileController, const MapData& map, int length,
                              uint64_t* shapes = nullptr);
  // The dumb player's game on them (its move as PlayDump gives it, and the tiles it left), the
  // board left as laying, playing and clearing it would leave it.
  std::optional<bool> PlayDumpMap(TileController& tileController, const MapData& map, int length, int& move, int& left);
  // For callers that read nothing of a lost trial but its result: from now on the smart
  // player's games from records end as soon as they can never be won (same result, same
  // draws), leaving the board's objectiveTileNb as it was then. Games on a live board are
  // always played out.
  void EndLostGamesEarly() { endLostGames_ = true; }

 private:
  static constexpr int Capacity = Config::MaxWidth * Config::MaxHeight * Config::MaxLayer;
  // A 2 x 2 tile has 8 side cells and 4 cells below, a 4 x 4 tile (which covers four cells of
  // 2 x 2 tiles) 16 and 16.
  static constexpr int MaxEntries = 12;
  static constexpr int MaxTileEntries = 32;
  // Tiles that do not overlap: at most one 2 x 2 tile per four cells of each layer.
  static constexpr int MaxStacked = Config::MaxWidth * Config::MaxHeight * Node::MaxLayers / 4;
  static constexpr int StackWords = (MaxStacked + 63) / 64;
  static constexpr uint8_t NeverMatches = 255;
  // A count word: the occupied cells above, to the left and to the right (a byte each), on the
  // top and bottom sides (three bits each, read by four-sided wraps and the fence's door only),
  // and whether the tile has left.
  static constexpr uint32_t Above = 1;
  static constexpr uint32_t Left = 1u << 8;
  static constexpr uint32_t Right = 1u << 16;
  static constexpr uint32_t Top = 1u << 24;
  static constexpr uint32_t Bottom = 1u << 27;
  static constexpr uint32_t TopAndBottom = 0x3F000000u;
  // leaver_: an animal that leaves once free, and an ostrich, which waits for the fence to open.
  static constexpr uint8_t LeavesOnceFree = 1;
  static constexpr uint8_t Ostrich = 2;
  static constexpr uint32_t Gone = 0x80000000u;
  // The free rule on a count word: still there, nothing above, and one side open.
  static uint8_t IsFree(uint32_t counts) {
    return static_cast<uint8_t>(((counts & 0x800000FFu) == 0) &
                                (((counts & 0xFF00u) == 0) | ((counts & 0xFF0000u) == 0)));
  }

  // One neighbour whose counts a tile's leaving lowers (by delta: a byte each for the cells
  // above, to the left, to the right), or that the leaving only asks to check itself again.
  struct Entry {
    uint32_t delta;
    uint32_t slot;
  };

  // The neighbour lists and start counts of one layout, by slot. The arrays are written before
  // they are read (the object is made without zeroing them).
  // The roles of a band's records at the start of its game, kept with its layout: the band's
  // trials deal other kinds to the same records, so only the kinds are taken again.
  // What of a record the compact game reads besides its kind, as a kept layout's records had it:
  // size, place, layer, the three special types and the face, compared a word at a time.
  struct Shape {
    uint64_t size, place;  // width and height, gridX and gridY
    uint64_t roles;        // objective and blocker
    uint32_t layer, powerup, up;
  };
  struct Roles {
    bool kept = false;
    std::array<uint32_t, Capacity> key;  // RoleKey of each record
    // The records the roles were taken from, and what else their game reads of them: records
    // of the same shapes on a grid of the same size are played on these roles with their
    // kinds taken again, without being checked one by one.
    std::array<Shape, Capacity> shapes;
    std::array<uint8_t, Capacity> neverMatches;  // matched by nothing whatever the kind
    int gridWidth = 0, gridHeight = 0, gridLayers = 0, objectives = 0, maxLayer = 0;
    std::array<uint8_t, Capacity> normal, chameleon, frozen, unmatchable, flip, byKind, wrap, fourSided, plainable, up,
        free, animal, leaver, specified;
    std::array<uint16_t, Capacity> chameleonSlots, blockerSlots, flipSlots, specifiedSlots;
    int chameleonCount = 0, blockerCount = 0, flipCount = 0, specifiedCount = 0, frozenLeft = 0, wrapsLeft = 0,
        blockers = 0;
    bool hasObjective = false, hasFlip = false, hasLeavers = false;
    uint64_t serial = 0;  // new for every game started on them: a PlayMap caller's word holds it
  };
  struct Layout {
    int count = -1;  // -1: nothing kept
    bool plain = false;
    Roles roles;
    std::array<uint32_t, Capacity> key;  // x, y and layer packed
    std::array<uint32_t, Capacity> startCounts;
    std::array<uint16_t, Capacity + 1> firstEntry;
    std::array<uint16_t, Capacity> firstBelow;  // the first entry of the cells below
    std::array<Entry, Capacity * MaxEntries> entries;
    int fence = -1;                              // the fence's slot, -1 for none
    std::array<uint8_t, Capacity> touchesFence;  // the fence is among the tile's entries
    // What each slot rests on, directly or through others, a bit per slot in belowWords words a
    // slot: none of those is free while the slot is there.
    int belowWords = 0;
    std::array<uint64_t, MaxStacked * StackWords> below;
  };
  // The bands of a deal and the whole board each keep theirs.
  static constexpr int KeptLayouts = 8;

  std::optional<bool> PlayMapWith(TileController& tileController, const MapData& map, int length, int* move,
                                  uint64_t* shapes = nullptr);
  // The game on the records: the dumb player's when move is given, else the smart player's.
  std::optional<bool> PlayFrom(TileController& tileController, const TileData* const* records, int n, bool whileDrawing,
                               PlayMode mode, Direction fenceDir, int* move = nullptr);

  // The kept layout of the places_ of n tiles, or a new one built from occupant(x, y, layer)
  // (the slot there, -1 for nothing, -2 for a tile of no slot); its plain is false when
  // tiles overlap.
  template <typename Occupant>
  Layout& LayoutOf(int n, const Occupant& occupant);
  template <typename Occupant>
  static bool BuildLayout(Layout& layout, const std::array<uint32_t, Capacity>& places, int n,
                          const Occupant& occupant);
  static void BuildBelow(Layout& layout, const std::array<uint32_t, Capacity>& places, int n);
  void Start(int n);  // the game's counts from the layout
  // The fence's state at the start of a game: closed or open, and its door side.
  void StartFence(bool closed, Direction door);
  // After a removal that affected the fence: whether it opened now (its door side clear and
  // nothing on it).
  bool OpensFence();
  bool IsWin() const;
  // Whether the game can never be won (asked only with endLost_): at the start, a tile that
  // never leaves or a class of an odd number of tiles; after a pair's removal, only the pair's
  // class (nothing else changes the answer), once two are left: one on the other. The first
  // counts the tiles of each class.
  bool LostAtStart();
  bool LastTwoStacked(uint8_t key) const;
  void Remove(int tile1, int tile2);
  // The dumb player's pick among plain tiles: the list shuffle with the last matching pair
  // found as its places are settled; the draws the shuffle has left are still made.
  bool PickDump(int count, int& tile1, int& tile2);
  // The dumb player's pick with objectives or blockers about: the whole list shuffled, then as
  // the board searches it, the first pair with an objective, the last blocker pair, the last
  // plain pair. A frozen pair (to thaw) comes back with thaw set.
  bool PickDumpSpecial(int count, int& tile1, int& tile2, bool& thaw);
  bool FirstObjectivePair(int count, int& at1, int& at2);
  bool LastBlockerPair(int count, int& at1, int& at2);
  bool LastPlainPair(int count, int& at1, int& at2);
  bool PickSmart(int& tile1, int& tile2);
  // The first pair with a chameleon, or of two animals matched by their animal, among the
  // choosable tiles from the last slot to the first.
  bool PickObjective(int& tile1, int& tile2);
  // The last pair of the board's blocker search: two frozen tiles, or one that turns over and
  // a partner of its class.
  bool PickBlocker(int& tile1, int& tile2);
  // After a move, as the board does: every free flip tile turns over.
  void TurnFlipTiles();
  void Thaw(int tile);
  // The board's thaw step: both thawed, then an animal among them that is free leaves.
  void ThawPair(int tile1, int tile2);
  // An animal that leaves by itself, free and without a blocker, still there (an ostrich only
  // once the fence is open).
  bool Leaves(size_t slot) const {
    return ((leaver_[slot] & leaveMask_) != 0) &
           ((free_[slot] & static_cast<uint8_t>((frozen_[slot] | byKind_[slot]) == 0)) != 0);
  }
  // Marks the leaving animals among the first n affected slots; they leave (RemoveAlone) one
  // by one, each with what its own leaving frees before the next, as the board has them. When
  // the removal opened the fence, every other ostrich not blocked leaves after them, whatever
  // its blocker or face, in slot order.
  void PushLeavers(int n, bool fenceOpened);
  void RemoveLeavers();
  void RemoveAlone(int tile);
  // The animals that may leave among the affected slots of the removals whose entries these
  // are, in the board's order, into affected_; returns how many.
  int CollectLeavers(const Entry* begin1, const Entry* end1, const Entry* begin2, const Entry* end2);
  void ResetRoles();  // before the slots are taken
  // What of a record the roles depend on: the objective, the blocker, a power-up, the face.
  static uint32_t RoleKey(const TileData& record);
  static Shape ShapeOf(const TileData& record);
  static bool HasShape(const TileData& record, const Shape& shape);
  void KeepRoles(Roles& roles, const TileData* const* records, int n) const;
  void TakeRoles(const Roles& roles, int n);
  // The kept layout and roles of records of the same shapes on a grid of that size, taken
  // with the records' kinds; null when none is kept.
  const Roles* TakePrepared(const TileData* const* records, int n, int width, int height, int layers);
  // The records' layout and roles found or built and taken, checked one by one; false when
  // the compact game does not play them.
  bool TakeRecords(const TileData* const* records, int n, int width, int height, int layers);
  // The records' kinds, their roles taken before.
  void TakeKinds(const Roles& roles, const TileData* const* records, int n);
  // The slot's kind and roles; false when the compact game does not play such a tile.
  bool Take(size_t slot, int type, ObjectiveType objective, BlockerType blocker, PowerupType powerup, bool viewless);
  // The free rule of the slot on its counts (a wrap needs both sides clear).
  uint8_t FreeOf(size_t slot) const;
  // The free state of a removal's neighbours checked again, the wraps that may open opened.
  void Recheck(const Entry* begin, const Entry* end);
  // The affected slots of a pair's removal in the board's order into affected_ (returns how
  // many), with the hand-overs of the removed chameleons and the draws of their shuffles.
  int HandOver(int tile1, int tile2);
  // The choosable slots in order, into list_; returns how many.
  int Gather();
  // Brings the board up to date with the removals, in their order.
  void Finish();
  uint32_t NextStamp();

  TileController* board_ = nullptr;  // null for a game played from records
  PlayMode playMode_ = PlayMode::Classic;
  bool endLostGames_ = false;
  bool endLost_ = false;                 // this game ends once it can never be won
  std::array<uint16_t, 256> classLeft_;  // the tiles of each class still there, with endLost_

  std::array<Layout, KeptLayouts> layouts_;
  int nextLayout_ = 0;  // the kept layout to give up next
  int lastLayout_ = 0;  // the kept layout taken last, looked at first
  const Layout* layout_ = nullptr;
  std::array<uint32_t, Capacity> places_;             // the places of the tiles being taken
  std::array<const TileData*, Capacity> mapRecords_;  // PlayMap's records
  // The records' cells while their layout is built: a slot per cell and layer, -1 when empty.
  static constexpr int GridCells = Config::MaxWidth * Config::MaxHeight * Node::MaxLayers;
  std::array<int16_t, GridCells> grid_;
  bool gridClean_ = false;

  // The game, by slot. A count word holds the occupied cells above, to the left and to the
  // right (a byte each) and, in its top byte, whether the tile has left.
  int count_ = 0;
  int alive_ = 0;
  std::array<Tile*, Capacity> tiles_;
  std::array<uint32_t, Capacity> counts_;
  std::array<uint8_t, Capacity> keys_;       // the kind's class (NeverMatches for a power-up)
  std::array<uint8_t, Capacity> plainKeys_;  // the same, NeverMatches for a chameleon
  std::array<uint8_t, Capacity> normal_;     // neither objective nor power-up
  std::array<uint8_t, Capacity> chameleon_;
  std::array<uint8_t, Capacity> animal_;     // an objective other than the chameleon
  std::array<uint8_t, Capacity> leaver_;     // LeavesOnceFree, Ostrich or 0
  std::array<uint8_t, Capacity> specified_;  // 1 + which of the animals matched by their animal, or 0
  bool hasLeavers_ = false;
  bool hasFence_ = false;                         // of the tiles being taken
  uint8_t leaveMask_ = LeavesOnceFree | Ostrich;  // the leavers that may leave now
  int fence_ = -1;                                // the fence's slot
  bool fenceClosed_ = false;
  uint32_t door_ = 0;  // the count bits of the fence's door side
  std::array<uint8_t, Capacity> frozen_;
  std::array<uint8_t, Capacity> wasFrozen_;  // at Begin
  // A power-up, or an ostrich on a board with a fence: matched by nothing, thawed with nothing.
  std::array<uint8_t, Capacity> unmatchable_;
  int frozenLeft_ = 0;
  int blockers_ = 0;  // frozen and flip tiles left
  bool hasFlip_ = false;
  std::array<uint8_t, Capacity> flip_;
  std::array<uint8_t, Capacity> byKind_;     // a blocker that pairs by kind
  std::array<uint8_t, Capacity> wrap_;       // a wrap still closed
  std::array<uint8_t, Capacity> fourSided_;  // a wrap that also needs its top and bottom sides clear
  std::array<uint8_t, Capacity> wasWrap_;    // at Begin
  int wrapsLeft_ = 0;
  std::array<uint8_t, Capacity> up_;         // face up
  std::array<uint8_t, Capacity> plainable_;  // neither chameleon nor blocker at the start
  std::array<uint32_t, Capacity> roleKeys_;  // RoleKey of the records being taken
  // The slots that ever were chameleons (heirs join), that began with a blocker, that flip:
  // the searches that need one of them free look there first.
  std::array<uint16_t, Capacity> chameleonSlots_;
  int chameleonCount_ = 0;
  std::array<uint16_t, Capacity> blockerSlots_;
  int blockerCount_ = 0;
  std::array<uint16_t, Capacity> flipSlots_;
  int flipCount_ = 0;
  std::array<uint16_t, Capacity> specifiedSlots_;
  int specifiedCount_ = 0;
  std::array<uint16_t, Capacity> leaving_;  // the marked animals still to leave, the next on top
  int leavingCount_ = 0;
  int objectives_ = 0;                       // the board's objectiveTileNb as the game goes
  bool hasObjective_ = false;                // a chameleon was on the board at Begin
  std::array<uint8_t, Capacity + 64> free_;  // choosable (1) or not (0); padded for whole blocks
  // In the order they left: a pair as two entries, a tile that left alone as one with Alone.
  static constexpr uint16_t Alone = 0x8000;
  std::array<uint16_t, Capacity> removed_;
  int removedCount_ = 0;
  std::array<uint16_t, Capacity + 16> list_;           // the dumb player's gathered slots; padded for whole stores
  std::array<uint16_t, 2 * MaxTileEntries> affected_;  // a removal's affected slots, in the board's order

  struct Seen {
    uint32_t stamp;
    int32_t at;
  };
  std::array<Seen, 256> seen_{};
  std::array<Seen, 256> seenChameleon_{};
  std::array<Seen, 256> seenAny_{};
  std::array<Seen, 4> seenSpecified_{};
  std::array<uint8_t, Capacity> classes_;  // PickObjective's classes of the free chameleons
  // The slots of each class from the highest down: the highest, then each one's next below
  // (-1 after the lowest).
  std::array<int16_t, 256> highestOfKey_;
  std::array<int16_t, Capacity> nextOfKey_;
  uint32_t stamp_ = 0;
  const uint64_t* shapes_ = nullptr;  // the PlayMap caller's word while its records are taken
  uint64_t serials_ = 0;
  // mapRecords_ holds the first mapRecordsCount_ records from mapRecordsOf_ on.
  const TileData* mapRecordsOf_ = nullptr;
  int mapRecordsCount_ = 0;
};

}  // namespace Mahjong
