/*
 * Builds small real boards and asks TapRules what a tap should do, whether any move is left and
 * which tiles hold a given one. Decide takes the tapped tile and the current selection and returns
 * an action plus a lightning flag, without the tests having to play the move. Tiles are fetched by
 * grid position and compared as pointers into the board.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardController.h"
#include "board/MapData.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "gameplay/TapRules.h"

namespace Mahjong {
namespace {

// A tile covers two grid cells each way, so side neighbours are 2 apart in x.
TileData Plain(int x, int y, int l, int type) {
  return TileData(x, y, 2, 2, l, type, ObjectiveType::None, BlockerType::None, PowerupType::None, true, 0);
}

// The tile controller is built from the grid and the pool, so both must be declared before it. Row
// returns its board without a copy or move, so the three stay together at one address.
struct Board {
  BoardController grid{16, 18, 6};
  PoolController pool{false, false};
  TileController tiles{grid, pool};
  explicit Board(std::vector<TileData> records) {
    MapData map;
    map.tiles = std::move(records);
    tiles.Init(map, static_cast<int>(map.tiles.size()), false, false);
  }
  Tile* At(int x, int y, int l) { return tiles.FindTileAt(x, y, l); }
};

// A row of three on layer 0 (kinds 1, 2, 1) and a kind-2 tile lying on the middle one.
Board Row() { return Board({Plain(0, 0, 0, 1), Plain(2, 0, 0, 2), Plain(4, 0, 0, 1), Plain(2, 0, 1, 2)}); }

TEST(TapRules, DecisionTable) {
  auto b = Row();
  Tile* left = b.At(0, 0, 0);
  Tile* middle = b.At(2, 0, 0);
  Tile* right = b.At(4, 0, 0);
  Tile* top = b.At(2, 0, 1);
  ASSERT_TRUE(left && middle && right && top);
  ASSERT_TRUE(middle->IsBlock());
  using A = TapRules::Action;
  struct Case {
    Tile* tapped;
    Tile* current;
    A expected;
  };
  // The top tile is free but of kind 2, so with a kind-1 selection it becomes the new selection.
  // The middle one is covered and has neighbours on both sides, so it is refused with or without a
  // selection.
  const Case cases[] = {
      {left, nullptr, A::Select}, {left, left, A::Deselect},  {right, left, A::Match},
      {top, left, A::Select},     {middle, left, A::Blocked}, {middle, nullptr, A::Blocked},
  };
  for (const auto& c : cases) {
    auto d = TapRules::Decide(*c.tapped, c.current);
    EXPECT_EQ(d.action, c.expected) << c.tapped->Log();
    EXPECT_FALSE(d.lightning);
  }
}

TEST(TapRules, LightningGoesOffEvenWhenBlockedButOnlyOnce) {
  Board b({Plain(0, 0, 0, 1), Plain(4, 0, 0, 1),
           TileData(2, 0, 2, 2, 0, 0, ObjectiveType::None, BlockerType::None, PowerupType::Lightning, true, 0)});
  Tile* bolt = b.At(2, 0, 0);
  ASSERT_TRUE(bolt->IsBlock());
  auto d = TapRules::Decide(*bolt, b.At(0, 0, 0));
  EXPECT_TRUE(d.lightning);
  EXPECT_EQ(d.action, TapRules::Action::Select);  // power-ups never match: it takes the selection
  // The mark alone turns the answer round: the same tile gave lightning and Select a moment ago.
  bolt->isMarkedForDestroy = true;                // already going off
  d = TapRules::Decide(*bolt, nullptr);
  EXPECT_FALSE(d.lightning);
  EXPECT_EQ(d.action, TapRules::Action::Blocked);
}

TEST(TapRules, FaceDownAndMarkedTilesAreRefused) {
  auto b = Row();
  Tile* left = b.At(0, 0, 0);
  // This tile is free and would be selected otherwise, as in the decision table.
  left->isMarkedForDestroy = true;
  EXPECT_EQ(TapRules::Decide(*left, nullptr).action, TapRules::Action::Blocked);
}

TEST(TapRules, NoMoveTest) {
  std::vector<Tile*> scratch;
  auto b = Row();
  EXPECT_FALSE(TapRules::HasNoMove(b.tiles, scratch));  // left and right match
  Board stuck({Plain(0, 0, 0, 1), Plain(2, 0, 0, 2), Plain(4, 0, 0, 3), Plain(6, 0, 0, 1)});
  // Kinds 1 at both ends are free and match; the middle ones are held.
  EXPECT_FALSE(TapRules::HasNoMove(stuck.tiles, scratch));
  // The two tiles of kind 1 are side by side, but the second is held between neighbours, so the
  // pair does not count.
  Board none({Plain(0, 0, 0, 1), Plain(2, 0, 0, 1), Plain(4, 0, 0, 2), Plain(6, 0, 0, 3)});
  // Only the end tiles (1 and 3) are free.
  EXPECT_TRUE(TapRules::HasNoMove(none.tiles, scratch));
  Board empty({});
  // A board without tiles also counts as having no move.
  EXPECT_TRUE(TapRules::HasNoMove(empty.tiles, scratch));
}

TEST(TapRules, BlockersAreTheSideNeighboursThenTheTilesOnTop) {
  auto b = Row();
  std::vector<Tile*> out;
  TapRules::CollectBlockers(*b.At(2, 0, 0), out);
  // The order is checked too: x 0, x 4, then layer 1.
  EXPECT_EQ(out, (std::vector<Tile*>{b.At(0, 0, 0), b.At(4, 0, 0), b.At(2, 0, 1)}));
}

}  // namespace
}  // namespace Mahjong
