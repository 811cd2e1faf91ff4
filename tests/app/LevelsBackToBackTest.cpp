// Many levels played one after the other in one process, as a player going from map to map
// with Next: every level start deals on its worker thread on the tiles the last level left in
// the pool, while the main thread ticks the last level's tweens.
#include "LevelFixture.h"

#include "app/WinningPopup.h"

namespace AppTest {
namespace {

// A row of three with a special in the middle, twice, and a plain pair on top: the deal's trial
// games thaw, flip, reveal and unwrap tiles that still carry the last level's views.
TestMap Specials(BlockerType blocker) {
  TestMap m;
  for (int y : {0, 4}) {
    m.tiles.push_back(T(0, y, 0, 1));
    m.tiles.push_back(T(2, y, 0, 2, ObjectiveType::None, blocker));
    m.tiles.push_back(T(4, y, 0, 1));
  }
  m.tiles.push_back(T(2, 2, 1, 3));
  m.tiles.push_back(T(8, 2, 0, 3));
  return m;
}

class LevelsBackToBack : public LevelFixture {};

TEST_F(LevelsBackToBack, TwoHundredLevelsThroughNext) {
  Start("back_to_back", {{1,
                          {{1, Specials(BlockerType::Frozen)},
                           {2, Specials(BlockerType::Flip)},
                           {3, Specials(BlockerType::Hidden)},
                           {4, Specials(BlockerType::NormalWrap)},
                           {5, Specials(BlockerType::UpgradedWrap)}}}});
  flow->SetSeed(std::nullopt);  // a new deal at every start, as in a real session
  ASSERT_TRUE(StartLevel(1, 1));
  AutoPlay();
  constexpr int Levels = 200;
  for (int level = 1; level <= Levels; ++level) {
    const int map = flow->MapId();
    ASSERT_TRUE(RunUntil([&] { return wins == level; }, 120)) << "level " << level << " (map " << map << ")";
    ASSERT_TRUE(RunUntil([this] { return flow->Ui().CurrentPopup() == &flow->Won(); }, 5)) << "level " << level;
    if (level == Levels) break;
    engine->input().InjectKey(Platform::Key::N, true);
    engine->Step();
    engine->input().InjectKey(Platform::Key::N, false);
    ASSERT_TRUE(RunUntil([&] { return flow->MapId() != map && Manager().IsReady() && Manager().IsPlaying(); }, 10))
        << "level " << level + 1;
    EXPECT_EQ(Board().GetTiles().Count(), 8) << "level " << level + 1;
  }
  EXPECT_EQ(wins, Levels);
}

}  // namespace
}  // namespace AppTest
