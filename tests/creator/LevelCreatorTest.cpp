/*
 * Exercises the level editor without a window. Tests write small maps into a temporary folder,
 * load them into a LevelCreator, edit by simulated clicks or direct calls, then check the board in
 * memory, the data it would write, or the file read back. Order matters: a load comes first, and
 * adding a tile needs one layer picked with ShowTestLayer. The displayed layer, the selected tile
 * and the unsaved-edits flag are the state that most steps change or check.
 */
#include "creator/LevelCreator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/Config.h"
#include "board/Tile.h"
#include "board/TileUtils.h"
#include "board/Utils.h"
#include "data/FileIO.h"
#include "data/MapFile.h"
#include "support/TestSupport.h"
#include "support/TileRecords.h"

using namespace Mahjong;
using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// The map's values and its tiles go to the writer as separate arguments; the span only views
// map.tiles, so the map has to outlive the call.
void Save(const fs::path& path, const MapData& map) {
  DataUtils::SaveTiles(path, DataUtils::ToExtraInfo(map), std::span<const TileData>(map.tiles));
}

// Four tiles on layer 0 reaching gridX 13 and gridY 15, two on layer 1 and two on layer 2.
MapData WideMap() {
  MapData m;
  m.mapId = 12;
  m.moveLimit = 30;
  m.timeLimit = 240;
  m.reward = 15;
  m.star1 = 10;
  m.star2 = 20;
  m.star3 = 30;
  // Each tile has its own face, 1 to 8, so a test can tell which one it hit. The layer 2 tiles lie
  // exactly over the layer 1 tiles, so a click at 2-2 or 6-2 is settled by the displayed layer.
  m.tiles = {Rec(0, 0, 0, 1), Rec(13, 0, 0, 2), Rec(0, 15, 0, 3), Rec(13, 15, 0, 4),
             Rec(2, 2, 1, 5), Rec(6, 2, 1, 6),  Rec(2, 2, 2, 7),  Rec(6, 2, 2, 8)};
  return m;
}

// A world point inside the lower-left quarter of the picture of a 2 x 2 tile at (x, y, layer).
LevelCreator::Click ClickOnCell(int x, int y, int layer) {
  const Vec3 offset = Utils::GetLayerOffset(layer);
  LevelCreator::Click c;
  // Stepping half a node left and down from the tile's position lands in the cell (x, y) itself,
  // not on the border shared by its four cells.
  c.worldX = Utils::GetTilePosX(x, 2) + offset.x * 2 - Config::NodeWidth / 2;
  c.worldY = Utils::GetTilePosY(y, 2) + offset.y * 2 - Config::NodeHeight / 2;
  return c;
}

struct LevelCreatorTest : ::testing::Test {
  // Declared before the creator so that it is destroyed after it: the folder is still there for as
  // long as the editor lives.
  const TempFolder dir{"lumora-levelcreator"};
  LevelCreator creator{false};
  // Returns the path so that a load can be written in one line; the tests rely on the file being
  // complete by then.
  fs::path Write(const std::string& name, const MapData& map) {
    Save(dir.path() / name, map);
    return dir.path() / name;
  }
};

TEST_F(LevelCreatorTest, LoadTakesTheMapsValuesAndSize) {
  creator.LoadDataFromFile(Write("wide.bytes", WideMap()), false);
  EXPECT_EQ(creator.Width(), 7);   // (13 + 1) / 2
  EXPECT_EQ(creator.Height(), 8);  // (15 + 1) / 2
  EXPECT_EQ(creator.MaxDisplayedLayer(), 2);
  EXPECT_EQ(creator.LayerTiles(0).size(), 4u);
  EXPECT_EQ(creator.LayerTiles(2).size(), 2u);
  auto lines = creator.DetailLines();
  ASSERT_EQ(lines.size(), 10u);
  // The text shows one more than each figure above: width 7, height 8 and top layer 2 read as
  // 8x9x3.
  EXPECT_EQ(lines[3], "WxHxL: 8x9x3");
  EXPECT_EQ(lines[4], "LevelId: 12");
  EXPECT_EQ(lines[6], "Move Limit: 30");
  EXPECT_EQ(lines[8], "Amount: 8");
  EXPECT_EQ(lines[9], "Coin reward: 15");
  // Filling the board from a file must not count as an edit.
  EXPECT_FALSE(creator.Dirty());
}

TEST_F(LevelCreatorTest, EditsSurviveSaveAndReload) {
  auto path = Write("map.bytes", WideMap());
  creator.LoadDataFromFile(path, false);
  creator.ShowTestLayer(1);
  // Two tiles are added, not one, because a save refuses an odd number: 8 + 2 = 10.
  ASSERT_NE(creator.AddTileAt(10, 6, false), nullptr);
  ASSERT_NE(creator.AddTileAt(10, 8, false), nullptr);
  // Tiles lie at 2-2 on both layer 1 and layer 2. With layer 1 displayed the click has to pass the
  // upper one by.
  creator.HandleClick(ClickOnCell(2, 2, 1));
  ASSERT_NE(creator.CurrentTile(), nullptr);
  EXPECT_EQ(creator.CurrentTile()->gridL, 1);
  // The selected tile came with face 5, so it is saved with face 6, which is how the loop below
  // knows the rabbit went to the right tile.
  creator.ChangeFace(+1);
  ASSERT_TRUE(creator.UpdateObjectiveCurrentTile(ObjectiveType::RabbitTile));
  // The strings go in by position: the first sets the play mode, the second the move limit, the
  // third the time limit and the last the third star.
  creator.SetValues({"1", "44", "x", "7", "1", "2", "3"});
  EXPECT_TRUE(creator.Dirty());
  // An empty optional means the file was written; a refusal returns its message instead.
  ASSERT_EQ(creator.SaveDataToFile(path), std::nullopt);
  EXPECT_FALSE(creator.Dirty());

  MapData saved = DataUtils::LoadMap(path);
  EXPECT_EQ(saved.playMode, PlayMode::Collect);
  EXPECT_EQ(saved.moveLimit, 44);
  EXPECT_EQ(saved.timeLimit, 0);  // "x" is not a number
  EXPECT_EQ(saved.star3, 3);
  ASSERT_EQ(saved.tiles.size(), 10u);
  int rabbits = 0;
  for (const auto& t : saved.tiles)
    if (t.objectiveType == ObjectiveType::RabbitTile) {
      ++rabbits;
      EXPECT_EQ(t.type, 6);
    }
  EXPECT_EQ(rabbits, 1);

  // A second editor knows the edits only through the file, so nothing left in the first one's
  // memory can make these checks pass.
  LevelCreator again(false);
  again.LoadDataFromFile(path, false);
  EXPECT_EQ(again.CreateData().tiles.size(), 10u);
  EXPECT_EQ(again.ObjectiveRaw(), "[1_1_1x1]");
}

TEST_F(LevelCreatorTest, PairCheckLeavesTheFenceOut) {
  MapData fenced;
  // Three tiles in all, an odd number, yet only the two plain ones count towards pairs.
  fenced.tiles = {Rec(0, 0, 0), Rec(2, 0, 0), FenceRec(6, 6, 0)};
  auto path = Write("fence.bytes", fenced);
  creator.LoadDataFromFile(path, false);
  EXPECT_EQ(creator.SaveDataToFile(path), std::nullopt);  // two tiles and the fence

  creator.ShowTestLayer(0);
  ASSERT_NE(creator.AddTileAt(0, 4, false), nullptr);
  // Kept to show that a refused save leaves the old file byte for byte as it was, not emptied or
  // half written.
  const auto before = DataUtils::LoadFile(path);
  EXPECT_EQ(creator.SaveDataToFile(path), std::string(LevelCreator::WrongTileCount));
  EXPECT_EQ(DataUtils::LoadFile(path), before);
}

TEST_F(LevelCreatorTest, AddedTilesNeverLeaveTheBoardOrOverlap) {
  MapData m;
  // Only the tile at 4-4 is on layer 1, where the additions go; the two on layer 0 don't block
  // them.
  m.tiles = {Rec(4, 4, 1), Rec(0, 0, 0), Rec(2, 0, 0)};
  creator.LoadDataFromFile(Write("m.bytes", m), false);
  creator.ShowTestLayer(1);
  struct Case {
    int x, y;
    bool big, added;
  } cases[] = {
      {15, 0, false, false},                        // a 2-wide tile would pass column 16
      {14, 0, false, true},  {13, 4, true, false},  // 4 wide from 13 passes it too
      {0, 17, false, false},                        // and row 18
      {5, 5, false, false},                         // its own cell is free, three others are the tile at 4-4
      {3, 3, false, false},  {5, 3, false, false}, {3, 5, false, false},
      {4, 4, false, false},  {0, 8, true, true},   {6, 4, false, true},
  };
  // The cases run in order on one board, so each tile added stays as an obstacle for the later
  // ones.
  for (const auto& c : cases) {
    Tile* t = creator.AddTileAt(c.x, c.y, c.big);
    EXPECT_EQ(t != nullptr, c.added) << c.x << "," << c.y << (c.big ? " big" : "");
  }
  // Every map the editor saves is one the game can read.
  auto path = dir.path() / "out.bytes";
  // Three cases add a tile, at 14-0, 0-8 and 6-4, which makes 3 + 3 = 6 and passes the pair check.
  ASSERT_EQ(creator.SaveDataToFile(path), std::nullopt);
  EXPECT_NO_THROW(DataUtils::LoadMap(path));

  creator.ShowTestLayer(LevelCreator::AllLayers);
  // The place is free and inside the board, so the missing layer is the only ground for refusal.
  EXPECT_EQ(creator.AddTileAt(10, 14, false), nullptr);  // no layer displayed
}

TEST_F(LevelCreatorTest, CtrlClickAddsOnTheDisplayedLayerAndShiftClickRemoves) {
  MapData m;
  m.tiles = {Rec(0, 0, 0), Rec(2, 0, 0)};
  creator.LoadDataFromFile(Write("m.bytes", m), false);
  creator.ShowTestLayer(1);
  // A 2-wide tile from column 15 would need 15 + 2 = 17 columns, one more than the board has.
  auto click = ClickOnCell(15, 3, 1);
  click.ctrl = true;
  creator.HandleClick(click);
  EXPECT_EQ(creator.Amount(), 2);  // column 15
  click = ClickOnCell(13, 3, 1);
  // Alt together with Ctrl asks for the big tile: 13 + 4 = 17 is too wide, while the plain tile
  // tried next ends at 13 + 2 = 15 and fits.
  click.ctrl = click.alt = true;
  creator.HandleClick(click);
  EXPECT_EQ(creator.Amount(), 2);  // a 4 x 4 tile from column 13
  click.alt = false;
  creator.HandleClick(click);
  // Three tiles are allowed while editing; the pair rule applies at the save.
  ASSERT_EQ(creator.Amount(), 3);
  EXPECT_EQ(creator.LayerTiles(1).size(), 1u);
  EXPECT_EQ(creator.LayerTiles(1)[0]->gridX, 13);

  auto remove = ClickOnCell(0, 0, 1);
  remove.shift = true;
  creator.HandleClick(remove);  // the tile there lies on layer 0, not the one shown
  EXPECT_EQ(creator.Amount(), 3);
  remove = ClickOnCell(13, 3, 1);
  remove.shift = true;
  creator.HandleClick(remove);
  EXPECT_EQ(creator.Amount(), 2);
  // The selection must not go on pointing at a tile that has been removed.
  EXPECT_EQ(creator.CurrentTile(), nullptr);
  EXPECT_TRUE(creator.LayerTiles(1).empty());
}

TEST_F(LevelCreatorTest, AltClickChangesTheFaceWrappingBothWays) {
  const int kinds = TileUtils::MaxNormalTile();
  MapData m;
  // Faces run from 0 to kinds - 1, so the two tiles sit at either end of the range, one step from
  // wrapping.
  m.tiles = {Rec(0, 0, 0, 0), Rec(2, 0, 0, kinds - 1)};
  creator.LoadDataFromFile(Write("m.bytes", m), false);
  creator.HandleClick(ClickOnCell(0, 0, 0));
  Tile* first = creator.CurrentTile();
  ASSERT_NE(first, nullptr);
  auto alt = ClickOnCell(8, 8, 0);  // anywhere: the selected tile changes
  // The right button steps the face down, here from 0 round to kinds - 1. The two left clicks
  // after it step up through 0 to 1.
  alt.alt = alt.right = true;
  creator.HandleClick(alt);
  EXPECT_EQ(first->type, kinds - 1);
  alt.right = false;
  creator.HandleClick(alt);
  creator.HandleClick(alt);
  EXPECT_EQ(first->type, 1);
  EXPECT_EQ(creator.CurrentTile(), first);

  creator.Select(creator.LayerTiles(0)[1]);
  creator.ChangeFace(+1);
  EXPECT_EQ(creator.CurrentTile()->type, 0);
}

TEST_F(LevelCreatorTest, LayoutShiftsOnlyWhenEveryTileStaysOnTheBoard) {
  MapData m;
  m.tiles = {Rec(0, 2, 0, 3), Rec(4, 2, 0, 4), Rec(4, 2, 1, 5)};
  creator.LoadDataFromFile(Write("m.bytes", m), false);
  EXPECT_FALSE(creator.Shift(Direction::Left));  // a tile has gridX 0
  // A refused shift must move nothing, not even the tiles that had room.
  EXPECT_EQ(creator.CreateData().tiles[0].gridX, 0);
  EXPECT_FALSE(creator.Dirty());
  ASSERT_TRUE(creator.Shift(Direction::Right));
  ASSERT_TRUE(creator.Shift(Direction::Bottom));
  ASSERT_TRUE(creator.Shift(Direction::Bottom));
  // Two steps brought gridY from 2 to 0, so a third would leave the board.
  EXPECT_FALSE(creator.Shift(Direction::Bottom));
  MapData moved = creator.CreateData();
  EXPECT_EQ(moved.tiles[0].gridX, 1);
  EXPECT_EQ(moved.tiles[0].gridY, 0);
  EXPECT_EQ(moved.tiles[2].gridL, 1);
  EXPECT_EQ(moved.tiles[1].type, 4);
  EXPECT_TRUE(creator.Tiles().GetTiles()[1]->IsBlock());  // still covered after the move
  // The rightmost tiles are at gridX 5 and can reach 14, so nine of the eleven steps succeed and
  // the last two are refused.
  for (int i = 0; i < 11; ++i) creator.Shift(Direction::Right);
  EXPECT_EQ(creator.CreateData().tiles[1].gridX + 2, Config::MaxWidth);
  EXPECT_FALSE(creator.CanMove(Direction::Right));
  creator.isBuildingMode = false;
  // There is plenty of room on the left by now, so only the building mode being off can stop this
  // shift.
  EXPECT_FALSE(creator.Shift(Direction::Left));
}

TEST_F(LevelCreatorTest, LayersShowNormalDimmedOrHidden) {
  creator.LoadDataFromFile(Write("m.bytes", WideMap()), false);
  creator.ShowTestLayer(2);
  EXPECT_EQ(creator.Look(2), LayerLook::Normal);
  // Just the layer directly below the displayed one is dimmed as a reference; deeper layers and
  // those above are hidden.
  EXPECT_EQ(creator.Look(1), LayerLook::Reference);
  EXPECT_EQ(creator.Look(0), LayerLook::Hidden);
  EXPECT_EQ(creator.Look(3), LayerLook::Hidden);
  // Clicks reach tiles up to the shown layer only, and none out of sight.
  creator.HandleClick(ClickOnCell(0, 0, 0));
  EXPECT_EQ(creator.CurrentTile(), nullptr);
  // Cell 3-3 belongs to the 2 x 2 tile at 2-2, so any cell a tile covers selects it, not only its
  // own corner.
  creator.HandleClick(ClickOnCell(3, 3, 2));
  ASSERT_NE(creator.CurrentTile(), nullptr);
  EXPECT_EQ(creator.CurrentTile()->gridL, 2);
  creator.ShowTestLayer(1);
  EXPECT_EQ(creator.CurrentTile(), nullptr);  // its layer is hidden now
  // The same point as before now falls through the hidden layer 2 to the tile beneath it.
  creator.HandleClick(ClickOnCell(3, 3, 2));
  ASSERT_NE(creator.CurrentTile(), nullptr);
  EXPECT_EQ(creator.CurrentTile()->gridL, 1);
  creator.ShowTestLayer(2);  // dimmed as the reference: still in sight and selected
  EXPECT_NE(creator.CurrentTile(), nullptr);
  // Out-of-range layers are clamped: 9 becomes 5, and a negative number means all layers.
  creator.ShowTestLayer(9);
  EXPECT_EQ(creator.DisplayedLayer(), 5);
  creator.ShowTestLayer(-4);
  EXPECT_EQ(creator.DisplayedLayer(), LevelCreator::AllLayers);
  EXPECT_EQ(creator.Look(0), LayerLook::Normal);
}

TEST_F(LevelCreatorTest, BrowseFollowsWinRatesAndWraps) {
  MapData m = WideMap();
  for (const char* name : {"map_7_0_61.bytes", "map_7_1_42.bytes", "map_7_2_88.bytes"}) {
    // The ids become 13, 14 and 15 in writing order, so LevelId tells which file was really
    // loaded.
    m.mapId += 1;
    Write(name, m);
  }
  creator.OpenFolder(dir.path());
  ASSERT_EQ(creator.BrowseList().size(), 3u);
  // The last number in the name sets the order, giving 42, 61, 88. Stepping back from the first
  // wraps to 88, and two steps forward pass 42 and stop at 61.
  EXPECT_EQ(creator.SingleFilePath().filename(), "map_7_1_42.bytes");
  creator.StepBrowse(-1);
  EXPECT_EQ(creator.SingleFilePath().filename(), "map_7_2_88.bytes");
  creator.StepBrowse(1);
  creator.StepBrowse(1);
  EXPECT_EQ(creator.SingleFilePath().filename(), "map_7_0_61.bytes");
  EXPECT_EQ(creator.LevelId(), 13);

  // A damaged file stops the step: the map shown stays, with its place in the list.
  std::ofstream(dir.path() / "map_7_2_88.bytes", std::ios::trunc) << "not a map";
  EXPECT_THROW(creator.StepBrowse(1), std::runtime_error);
  EXPECT_EQ(creator.BrowseIndex(), 1);
  EXPECT_EQ(creator.SingleFilePath().filename(), "map_7_0_61.bytes");
  EXPECT_EQ(creator.Amount(), 8);
}

TEST_F(LevelCreatorTest, AShippedPackFolderBrowsesItsMapsByNumber) {
  MapData m = WideMap();
  // Only names that are plain numbers without a leading zero are listed, which drops notes.txt and
  // 07. Sorted as text, 10 would come before 2.
  for (const char* name : {"10", "2", "1", "notes.txt", "07"}) Write(name, m);
  creator.OpenFolder(dir.path());
  ASSERT_EQ(creator.BrowseList().size(), 3u);
  EXPECT_EQ(creator.SingleFilePath().filename(), "1");
  creator.StepBrowse(1);
  EXPECT_EQ(creator.SingleFilePath().filename(), "2");
  creator.StepBrowse(1);
  EXPECT_EQ(creator.SingleFilePath().filename(), "10");
}

TEST_F(LevelCreatorTest, UnreadableInputLosesNothing) {
  creator.LoadDataFromFile(Write("good.bytes", WideMap()), false);
  creator.ShowTestLayer(0);
  creator.AddTileAt(6, 8, false);
  std::ofstream(dir.path() / "bad.bytes") << "garbage";
  EXPECT_THROW(creator.LoadDataFromFile(dir.path() / "bad.bytes", true), std::runtime_error);
  EXPECT_THROW(creator.LoadDataFromFile(dir.path() / "missing.bytes", true), std::runtime_error);
  EXPECT_THROW(creator.OpenFolder(dir.path() / "nowhere"), std::runtime_error);
  // A folder that exists but holds no maps fails like a missing one, and the current map is kept
  // in both cases.
  fs::create_directories(dir.path() / "empty");
  EXPECT_THROW(creator.OpenFolder(dir.path() / "empty"), std::runtime_error);
  // The 8 loaded tiles and the unsaved one are all still there after the failed loads.
  EXPECT_EQ(creator.Amount(), 9);
  EXPECT_TRUE(creator.Dirty());
  EXPECT_EQ(creator.SingleFilePath().filename(), "good.bytes");
  creator.LoadDataFromFile("", true);
  EXPECT_EQ(creator.Amount(), 9);
}

TEST_F(LevelCreatorTest, ManualTestPlaysACopyOfTheBoard) {
  creator.LoadDataFromFile(Write("m.bytes", WideMap()), false);
  creator.ShowTestLayer(0);
  creator.AddTileAt(6, 8, false);
  creator.AddTileAt(8, 8, false);
  TileController* play = creator.BeginManualTest();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(creator.IsManualTest());
  ASSERT_EQ(play->GetTiles().Count(), 10);
  // Play takes every tile it can.
  auto& live = play->GetTiles();
  while (live.Count() >= 2) play->Remove(live[0], live[1], true);
  // A tile does lie at this spot on the displayed layer, so an empty selection shows that the
  // click was ignored.
  creator.HandleClick(ClickOnCell(6, 8, 0));  // editing is off meanwhile
  EXPECT_EQ(creator.CurrentTile(), nullptr);
  creator.EndManualTest();
  // Tiles removed in play came off the copy; the edited board still has its 8 + 2.
  EXPECT_EQ(creator.Amount(), 10);
  EXPECT_EQ(creator.CreateData().tiles.size(), 10u);

  // The test buttons stay off until a refresh, and a refresh keeps unsaved edits.
  EXPECT_EQ(creator.BeginManualTest(), nullptr);
  EXPECT_FALSE(creator.TestButtonsEnabled());
  // False means the board was not reloaded because of the unsaved edits, but the call still turns
  // the test buttons back on.
  EXPECT_FALSE(creator.Refresh(false));
  EXPECT_TRUE(creator.TestButtonsEnabled());
  EXPECT_EQ(creator.Amount(), 10);
  EXPECT_TRUE(creator.Refresh(true));
  // A forced refresh goes back to the file, so the two added tiles are dropped.
  EXPECT_EQ(creator.Amount(), 8);
  EXPECT_NE(creator.BeginManualTest(), nullptr);
}

TEST_F(LevelCreatorTest, PreviewOfAGeneratedMapHoldsTheEditsAsTheyAre) {
  creator.LoadDataFromFile(Write("m.bytes", WideMap()), false);
  creator.ShowTestLayer(0);
  MapData generated;
  generated.tiles = {Rec(4, 4, 0, 1), Rec(8, 4, 0, 1)};
  creator.ShowPreview(generated);
  ASSERT_TRUE(creator.IsPreview());
  EXPECT_EQ(creator.PlayTiles().GetTiles().Count(), 2);
  // Framing follows the map shown; no edit reaches the board meanwhile.
  float left, right, top, bottom;
  ASSERT_TRUE(creator.Limits(left, right, top, bottom));
  // The generated map starts at gridX 4 and the edited board at 0, so a left edge beyond column 0
  // shows that the preview is what gets framed.
  EXPECT_GT(left, Utils::GetTilePosX(0, 2));
  EXPECT_EQ(creator.AddTileAt(6, 8, false), nullptr);
  creator.HandleClick(ClickOnCell(0, 0, 0));
  EXPECT_EQ(creator.CurrentTile(), nullptr);
  EXPECT_FALSE(creator.Shift(Direction::Right));
  EXPECT_EQ(creator.BeginManualTest(), nullptr);
  creator.EndPreview();
  EXPECT_FALSE(creator.IsPreview());
  EXPECT_EQ(creator.Amount(), 8);
  EXPECT_FALSE(creator.Dirty());
  // The same call was refused during the preview, so the place itself was never the obstacle.
  EXPECT_NE(creator.AddTileAt(6, 8, false), nullptr);
  // A load ends a preview as well.
  creator.ShowPreview(generated);
  creator.LoadDataFromFile(dir.path() / "m.bytes", false);
  EXPECT_FALSE(creator.IsPreview());
  EXPECT_EQ(creator.PlayTiles().GetTiles().Count(), 0);
}

TEST_F(LevelCreatorTest, PaletteSetsSpecialTypesButNeverTheFence) {
  MapData m;
  m.tiles = {Rec(0, 0, 0), Rec(2, 0, 0)};
  creator.LoadDataFromFile(Write("m.bytes", m), false);
  creator.Select(creator.LayerTiles(0)[0]);
  EXPECT_FALSE(creator.UpdateObjectiveCurrentTile(ObjectiveType::FenceTile));
  creator.UpdateBlockerCurrentTile(BlockerType::Flip);
  EXPECT_FALSE(creator.CurrentTile()->IsUp());
  creator.UpdatePowerupCurrentTile(PowerupType::Lightning);
  creator.UpdateBlockerCurrentTile(BlockerType::Frozen);
  // Frozen replaces Flip, as a tile has one blocker at a time, and the tile turns face up again.
  // The powerup set in between is kept.
  EXPECT_TRUE(creator.CurrentTile()->IsUp());
  MapData data = creator.CreateData();
  EXPECT_EQ(data.tiles[0].blockerType, BlockerType::Frozen);
  EXPECT_EQ(data.tiles[0].powerupType, PowerupType::Lightning);
  // The refused fence left no trace in the tile's objective.
  EXPECT_EQ(data.tiles[0].objectiveType, ObjectiveType::None);
  EXPECT_EQ(creator.BlockerRaw(), "[1_1_1x1]");
}

}  // namespace
