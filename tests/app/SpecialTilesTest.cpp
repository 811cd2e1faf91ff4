// Every special tile, each on a small map played to the win by the automatic player's taps.
#include "app/LevelFixture.h"

#include "app/PlayInfoPanelUI.h"

namespace TestSupport {
namespace {

struct SpecialCase {
  const char* name;
  TestMap map;
  int tilesLeft;  // the fence stays on the board
};

TestMap TwoRows(ObjectiveType o, BlockerType b, PowerupType p = PowerupType::None) {
  TestMap m;
  for (int y : {0, 4}) {
    m.tiles.push_back(Rec(0, y, 0, 1));
    m.tiles.push_back(Rec(2, y, 0, 2, o, b, p));
    m.tiles.push_back(Rec(4, y, 0, 1));
  }
  return m;
}

std::vector<SpecialCase> Cases() {
  std::vector<SpecialCase> cases;
  TestMap panda;
  panda.tiles = {Rec(0, 0, 0, 1), Rec(2, 0, 0, 0, ObjectiveType::PandaTile), Rec(4, 0, 0, 1), Rec(0, 4, 0, 3),
                 Rec(2, 4, 0, 3)};
  cases.push_back({"panda", panda, 0});
  cases.push_back({"rabbit", TwoRows(ObjectiveType::RabbitTile, BlockerType::None), 0});
  TestMap chameleon;
  chameleon.tiles = {Rec(0, 0, 0, 1), Rec(2, 0, 0, 1, ObjectiveType::CharmeleonTile), Rec(4, 0, 0, 2), Rec(6, 0, 0, 2)};
  cases.push_back({"chameleon", chameleon, 0});
  // The fence's door (bottom) is shut by the pair below it; once the pair is gone the fence
  // opens and the free ostrich leaves, which frees the other one.
  TestMap fence;
  fence.fenceDir = Direction::Bottom;
  fence.tiles = {Rec(0, 2, 0, 1), Rec(2, 2, 0, 1),
                 Rec(0, 4, 0, 0, ObjectiveType::FenceTile, BlockerType::None, PowerupType::None, 4),
                 Rec(4, 4, 0, 0, ObjectiveType::OstrichTile), Rec(6, 4, 0, 0, ObjectiveType::OstrichTile)};
  cases.push_back({"ostrich_and_fence", fence, 1});
  cases.push_back({"hidden", TwoRows(ObjectiveType::None, BlockerType::Hidden), 0});
  cases.push_back({"frozen", TwoRows(ObjectiveType::None, BlockerType::Frozen), 0});
  cases.push_back({"normal_wrap", TwoRows(ObjectiveType::None, BlockerType::NormalWrap), 0});
  cases.push_back({"upgraded_wrap", TwoRows(ObjectiveType::None, BlockerType::UpgradedWrap), 0});
  cases.push_back({"flip", TwoRows(ObjectiveType::None, BlockerType::Flip), 0});
  TestMap lightning;
  lightning = TwoRows(ObjectiveType::None, BlockerType::None, PowerupType::Lightning);
  cases.push_back({"lightning", lightning, 0});
  return cases;
}

class SpecialTiles : public LevelFixture, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialTiles, AutoplayWinsTheLevel) {
  const SpecialCase& c = GetParam();
  Start(std::string("special_") + c.name, {{5, {{1, c.map}}}});
  ASSERT_TRUE(StartLevel(5, 1));
  AutoPlay();
  ASSERT_TRUE(RunUntil([this] { return wins > 0; }, 120)) << Board().GetTiles().Count() << " tiles left";
  EXPECT_EQ(Board().GetTiles().Count(), c.tilesLeft);
  // An animal that leaves alone is one tile, not a pair.
  EXPECT_EQ(Info().TileLeft(), c.tilesLeft);
}

// A shipped Collect map with lions and pandas that leave by themselves: the count follows the
// board to the win, which comes with plain tiles left, and the goal shows every animal freed.
TEST_F(LevelFixture, ACollectLevelCountsTheBoardAndShowsItsGoal) {
  TestMap m;
  const MapData shipped = DataUtils::LoadMap(fs::path(LUMORA_SOURCE_DIR) / "assets" / "Packs" / "3" / "4");
  ASSERT_EQ(shipped.playMode, PlayMode::Collect);
  m.tiles = shipped.tiles;
  m.mode = shipped.playMode;
  m.fenceDir = shipped.fenceDir;
  Start("collect_shipped", {{3, {{4, m}}}});
  ASSERT_TRUE(StartLevel(3, 4));
  const auto goal = flow->Screen().InfoPanel().GoalShown();
  EXPECT_EQ(goal, (std::vector<std::string>{"LionTile x4", "PandaTile x2"}));
  AutoPlay();
  bool countFollowed = true;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Settled frames only: a pair being taken is already off the board, its count follows.
        if (Manager().IsInteractive() && Info().TileLeft() != Board().GetTiles().Count()) countFollowed = false;
        return wins > 0;
      },
      300));
  EXPECT_TRUE(countFollowed);
  EXPECT_GT(Board().GetTiles().Count(), 0);
  EXPECT_EQ(Info().TileLeft(), Board().GetTiles().Count());
  EXPECT_EQ(flow->Screen().InfoPanel().GoalShown(), (std::vector<std::string>{"LionTile x0", "PandaTile x0"}));
}

INSTANTIATE_TEST_SUITE_P(EachSpecialTile, SpecialTiles, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TestSupport
