// A level started while the last one's tiles still move (landing, shaking after a blocked tap):
// the next board is dealt on those tiles from the pool, and each must be drawn at its own cell.
#include <cmath>

#include "app/LevelFixture.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Transform.h"

namespace TestSupport {
namespace {

// Three in a row (the middle one blocked on both sides) and one apart: the first level.
TestMap Row() {
  TestMap m;
  m.tiles = {Rec(0, 0, 0, 1), Rec(2, 0, 0, 2), Rec(4, 0, 0, 1), Rec(8, 0, 0, 2)};
  return m;
}

// Elsewhere on the grid: the second level.
TestMap Column() {
  TestMap m;
  for (int i = 0; i < 4; ++i) m.tiles.push_back(Rec(10, 2 * i, 0, i / 2));
  return m;
}

class PooledTileView : public LevelFixture {};

TEST_F(PooledTileView, ATileFromThePoolIsDrawnAtItsNewCell) {
  enum class Leave { WhileLanding, AtReady, AfterBlockedTap };
  for (Leave leave : {Leave::WhileLanding, Leave::AtReady, Leave::AfterBlockedTap}) {
    SCOPED_TRACE(static_cast<int>(leave));
    Start("pooled_view", {{1, {{1, Row()}, {2, Column()}}}});
    if (leave == Leave::WhileLanding) {
      ASSERT_TRUE(flow->PlayLevel(1, 1));
      ASSERT_TRUE(RunUntil([this] { return !Manager().Dealing() && Board().GetTiles().Count() == 4; }, 5));
      engine->StepFrames(4);
    } else {
      ASSERT_TRUE(StartLevel(1, 1));
    }
    if (leave == Leave::AfterBlockedTap) {
      ASSERT_TRUE(Settle());
      Tap(*At(2, 0, 0));  // it and its two neighbours shake
    }
    ASSERT_TRUE(StartLevel(1, 2));
    engine->StepSeconds(1);  // every landing and shake over
    const auto& live = Board().GetTiles();
    ASSERT_EQ(live.Count(), 4);
    for (int i = 0; i < live.Count(); ++i) {
      const Tile& t = *live[i];
      const Vec3 cell = Utils::GetTilePos(t.gridX, t.gridY, t.gridL, t.width, t.height);
      const Platform::Vec3 drawn = TileAssetHolder::Of(t)->Root().Position();
      EXPECT_NEAR(drawn.x, cell.x, 0.01f) << t.gridX << "," << t.gridY;
      EXPECT_NEAR(drawn.y, cell.y, 0.01f) << t.gridX << "," << t.gridY;
    }
    TearDown();
  }
}

}  // namespace
}  // namespace TestSupport
