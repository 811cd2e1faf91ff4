#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "creator/FolderActions.h"
#include "creator/MapSummary.h"
#include "creator/PackBuilder.h"
#include "creator/ThumbnailDrawer.h"
#include "creator/Workers.h"
#include "data/Csv.h"
#include "data/MapFile.h"
#include "support/TestSupport.h"
#include "support/TileRecords.h"

using namespace Mahjong;
namespace fs = std::filesystem;

namespace {

using TestSupport::FenceRec;
using TestSupport::Rec;

// Twelve flat tiles in two rows, two of them pandas, one pair frozen.
MapData SmallMap() {
  MapData m;
  for (int i = 0; i < 6; ++i) m.tiles.push_back(Rec(i * 2, 0, 0));
  for (int i = 0; i < 6; ++i) m.tiles.push_back(Rec(i * 2, 2, 0));
  m.tiles[2].objectiveType = ObjectiveType::PandaTile;
  m.tiles[9].objectiveType = ObjectiveType::PandaTile;
  m.tiles[4].blockerType = BlockerType::Frozen;
  m.tiles[7].blockerType = BlockerType::Frozen;
  m.tiles.push_back(Rec(2, 0, 1));
  m.tiles.push_back(Rec(6, 2, 1));
  return m;
}

void Save(const fs::path& path, const MapData& map) {
  DataUtils::SaveTiles(path, DataUtils::ToExtraInfo(map), std::span<const TileData>(map.tiles));
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(MapSummary, ListTextsCountKindsInOrderOfFirstAppearanceWithoutTheFence) {
  MapData m;
  m.tiles.push_back(
      TileData(0, 0, 4, 4, 0, 0, ObjectiveType::FenceTile, BlockerType::None, PowerupType::None, true, 0));
  m.tiles.push_back(Rec(4, 0, 0, 0, ObjectiveType::CharmeleonTile));
  m.tiles.push_back(Rec(6, 0, 0, 0, ObjectiveType::PandaTile, BlockerType::None, PowerupType::None, 4));
  m.tiles.push_back(Rec(13, 15, 0, 0, ObjectiveType::CharmeleonTile, BlockerType::Frozen));
  m.tiles.push_back(Rec(10, 0, 2, 0, ObjectiveType::None, BlockerType::Frozen));
  MapListTexts t = DescribeMap(m);
  EXPECT_EQ(t.objectiveRaw, "[3_2_1x1;0_1_2x2]");
  EXPECT_EQ(t.blockerRaw, "[1_2_1x1]");
  EXPECT_EQ(t.powerupRaw, "");
  EXPECT_EQ(t.width, 7);   // largest gridX 13
  EXPECT_EQ(t.height, 8);  // largest gridY 15
  EXPECT_EQ(t.maxLayer, 2);
  EXPECT_EQ(t.amount, 5);
  EXPECT_EQ(DataCsvLine("map_1_0_50", m, 0.5), "map_1_0_50,0,[3_2_1x1;0_1_2x2],0,0,[1_2_1x1],,5,0.5,7x8x2\n");
}

TEST(MapSummary, BrowseOrderFollowsTheWinRateInTheNames) {
  const TestSupport::TempFolder dir;
  for (const char* name :
       {"map_7_0_61.bytes", "map_7_1_42.bytes", "map_7_2_88.bytes", "notes.bytes", "map_7_3_5.txt"}) {
    std::ofstream(dir.path() / name) << "x";
  }
  std::vector<std::string> names;
  for (const auto& p : BrowseOrder(dir.path())) names.push_back(p.filename().string());
  EXPECT_EQ(names,
            (std::vector<std::string>{"map_7_1_42.bytes", "map_7_0_61.bytes", "map_7_2_88.bytes", "notes.bytes"}));
  EXPECT_FALSE(ParseMapFileName("map_7_x_5"));
  EXPECT_THROW(BrowseOrder(dir.path() / "missing"), std::runtime_error);
}

TEST(FolderActions, DataCsvHasHeaderAndOneLinePerMap) {
  const TestSupport::TempFolder dir;
  Save(dir.path() / "map_3_0_70.bytes", SmallMap());
  Save(dir.path() / "map_3_1_20.bytes", SmallMap());
  Workers workers(2);
  auto path = ExportDataCsv(dir.path(), workers, 40, 1, {});
  std::string text = Read(path);
  EXPECT_EQ(text.rfind(DataCsvHeader, 0), 0u);
  EXPECT_NE(text.find("\nmap_3_0_70,0,[0_2_1x1],0,0,[1_2_1x1],,14,"), std::string::npos) << text;
  EXPECT_NE(text.find("\nmap_3_1_20,0,"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(FolderActions, ToCollectRetestsAndRenamesMapAndThumbnail) {
  const TestSupport::TempFolder dir;
  MapData map = SmallMap();
  Save(dir.path() / "map_7_2_88.bytes", map);
  std::ofstream(dir.path() / "map_7_2_88.bytes.png") << "png";
  Workers workers(2);
  // The new rate is the test's wins * 100 / plays, cut to an integer.
  MapData collect = map;
  collect.playMode = PlayMode::Collect;
  TrialContext ctx;
  int wins = WinRate::Run(ctx, collect, static_cast<int>(collect.tiles.size()), 50, WinRate::PlaySeed(5, 0)).totalWin;
  auto moves = ConvertToCollect(dir.path(), workers, 50, 5, {});
  ASSERT_EQ(moves.size(), 1u);
  fs::path expected = dir.path() / ("map_7_2_" + std::to_string(wins * 100 / 50) + ".bytes");
  EXPECT_EQ(moves[0].to, expected);
  ASSERT_TRUE(fs::exists(expected));
  EXPECT_EQ(DataUtils::LoadMap(expected).playMode, PlayMode::Collect);
  auto thumb = expected;
  thumb += ".png";
  EXPECT_TRUE(fs::exists(thumb));
}

TEST(FolderActions, ToCollectChangesNothingWhenAThumbnailIsMissing) {
  const TestSupport::TempFolder dir;
  Save(dir.path() / "map_7_0_50.bytes", SmallMap());
  std::ofstream(dir.path() / "map_7_0_50.bytes.png") << "png";
  Save(dir.path() / "map_7_1_60.bytes", SmallMap());
  Workers workers(1);
  EXPECT_THROW(ConvertToCollect(dir.path(), workers, 20, 1, {}), std::runtime_error);
  EXPECT_EQ(DataUtils::LoadMap(dir.path() / "map_7_0_50.bytes").playMode, PlayMode::Classic);
  EXPECT_TRUE(fs::exists(dir.path() / "map_7_1_60.bytes"));
}

TEST(Thumbnails, DrawsA1024PictureBesideTheMapAndShadesBlockedTiles) {
  const TestSupport::TempFolder dir;
  MapData map = SmallMap();
  Save(dir.path() / "m.bytes", map);
  std::ofstream(dir.path() / "data.csv") << "Name\n";
  EXPECT_EQ(DrawThumbnails(dir.path(), {}), 1);  // the sheet is skipped
  Image png = ReadPng(dir.path() / "m.bytes.png");
  EXPECT_EQ(png.width, 1024);
  EXPECT_EQ(png.height, 1024);
  // A map without tiles is a broken map, refused like any other.
  Save(dir.path() / "empty.bytes", MapData{});
  EXPECT_THROW(DrawThumbnails(dir.path(), {}), DataUtils::MapFileError);
  EXPECT_FALSE(fs::exists(dir.path() / "empty.bytes.png"));

  ThumbnailDrawer drawer;
  drawer.Init();
  EXPECT_EQ(drawer.Atlas().width, 2080);
  EXPECT_EQ(drawer.Atlas().height, 161);
  // One free and one blocked plain tile side by side: the blocked one is darker at its centre.
  TileData t = Rec(4, 4, 0);
  DrawData freeTile = ThumbnailDrawer::MakeDrawData(t, false);
  EXPECT_FLOAT_EQ(freeTile.x, 2.25f);
  EXPECT_FLOAT_EQ(freeTile.layer, 1.0f);
  EXPECT_FLOAT_EQ(freeTile.objectiveType, 0.0f);
  EXPECT_FLOAT_EQ(freeTile.blockerType, -1.0f);
  DrawData blocked = ThumbnailDrawer::MakeDrawData(Rec(6, 4, 0), true);
  drawer.Paint({freeTile, blocked});
  const Image& out = drawer.Output();
  const uint8_t* a = out.At(512 - 65, 512);
  const uint8_t* b = out.At(512 + 65, 512);
  EXPECT_GT(a[0] + a[1] + a[2], b[0] + b[1] + b[2]);
}

namespace {

// Pixels of exactly this colour in rows y0..y1 of a picture.
int CountColour(const Image& img, std::array<uint8_t, 3> c, int y0 = 0, int y1 = ThumbnailDrawer::OutputSize) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width; ++x) n += std::equal(c.begin(), c.end(), img.At(x, y));
  return n;
}

}  // namespace

TEST(Thumbnails, ASpecialUnderAnUpperLayerIsOutlinedAndShownOverIt) {
  ThumbnailDrawer drawer;
  drawer.Init();
  constexpr std::array<uint8_t, 3> Mark{255, 214, 0};
  auto paint = [&](const TileData& below, const TileData& above) {
    drawer.Paint({ThumbnailDrawer::MakeDrawData(below, true), ThumbnailDrawer::MakeDrawData(above, false)});
    return drawer.Output();
  };
  const Image plain = paint(Rec(4, 4, 0), Rec(4, 4, 1));
  EXPECT_EQ(CountColour(plain, Mark), 0);
  // An objective and a blocker under the tile above: outlined, and the centre shows the special.
  for (const TileData& special :
       {Rec(4, 4, 0, 0, ObjectiveType::MonkeyTile), Rec(4, 4, 0, 0, ObjectiveType::None, BlockerType::Frozen)}) {
    const Image marked = paint(special, Rec(4, 4, 1));
    EXPECT_GT(CountColour(marked, Mark), 0);
    EXPECT_NE(std::vector<uint8_t>(marked.At(512, 512), marked.At(512, 512) + 3),
              std::vector<uint8_t>(plain.At(512, 512), plain.At(512, 512) + 3));
  }
  // Beside the upper tile, or on it, a special is in sight and gets no mark; so is the fence around the tiles in it.
  EXPECT_EQ(CountColour(paint(FenceRec(4, 4, 0), Rec(5, 5, 1)), Mark), 0);
  EXPECT_EQ(CountColour(paint(Rec(2, 4, 0, 0, ObjectiveType::MonkeyTile), Rec(4, 4, 1)), Mark), 0);
  EXPECT_EQ(CountColour(paint(Rec(4, 4, 0), Rec(4, 4, 1, 0, ObjectiveType::MonkeyTile)), Mark), 0);
}

TEST(Thumbnails, ACaptionRunsAlongTheBottomBelowTheBoard) {
  ThumbnailDrawer drawer;
  drawer.Init();
  constexpr std::array<uint8_t, 3> Ink{240, 236, 220};
  const int band = ThumbnailDrawer::OutputSize - ThumbnailDrawer::CaptionHeight;
  // A board as tall as the picture allows: with a caption it keeps clear of the band.
  std::vector<DrawData> column;
  for (int y = 0; y < 18; y += 2) column.push_back(ThumbnailDrawer::MakeDrawData(Rec(0, y, 0), false));
  drawer.Paint(column);
  EXPECT_EQ(CountColour(drawer.Output(), Ink, band), 0);
  const std::array<uint8_t, 3> side{150, 128, 96};
  EXPECT_GT(CountColour(drawer.Output(), side, band), 0);
  drawer.Paint(column, "map_7_1_42  WIN RATE 42%");
  EXPECT_GT(CountColour(drawer.Output(), Ink, band), 0);
  EXPECT_EQ(CountColour(drawer.Output(), side, band), 0);
}

TEST(Thumbnails, CaptionsTakeTheWinRateFromDataCsvElseFromTheName) {
  const TestSupport::TempFolder dir;
  std::ofstream(dir.path() / "data.csv") << "Name,ModeId,WinRate\nmap_7_0_61,0,0.875\nsub,0,0.5\n";
  const fs::path sub = dir.Sub("7");
  std::ofstream(sub / "data.csv") << "Name,WinRate\nown,0.25\n";
  ThumbnailCaptions captions(dir.path());
  const std::pair<fs::path, std::string> cases[] = {
      {dir.path() / "map_7_0_61.bytes", "map_7_0_61  WIN RATE 87.5%"},  // the AI test's ratio beats the name's
      {dir.path() / "map_7_1_42.bytes", "map_7_1_42  WIN RATE 42%"},
      {sub / "own.bytes", "own  WIN RATE 25%"},
      {sub / "sub.bytes", "sub  WIN RATE 50%"},  // the folder's own data.csv does not list it; the root's does
      {dir.path() / "notes", "notes"},
  };
  for (const auto& [map, caption] : cases) EXPECT_EQ(captions.For(map), caption) << map;

  std::ofstream(sub / "data.csv", std::ios::trunc) << "Name,WinRate\nown,most\n";
  EXPECT_THROW(ThumbnailCaptions(dir.path()).For(sub / "own.bytes"), DataUtils::CsvError);
  std::ofstream(sub / "data.csv", std::ios::trunc) << "Name,Moves\nown,3\n";
  EXPECT_THROW(ThumbnailCaptions(dir.path()).For(sub / "own.bytes"), DataUtils::CsvError);
}

TEST(PackBuilder, StarRuleFollowsSizeWinRatePackAndSecondsAPair) {
  TestInfo easy;
  easy.totalWin = 900;
  easy.totalTile = 24 * 900;  // 12 pairs
  // Pack 1: three stars at 3 + 2 * 0.1 = 3.2 s a pair; budget 12 * 4.8 = 57.6, rounded up to 60;
  // the game's 2 s a pair added back.
  StarLine s = ComputeStars(easy, 1000, 1, 2.0f);
  EXPECT_EQ(s.max, 60);
  EXPECT_EQ(s.star3, 46);  // 60 - 38.4 + 24
  EXPECT_EQ(s.star2, 36);  // 60 - 48 + 24
  EXPECT_EQ(s.star1, 26);  // 60 - 57.6 + 24
  EXPECT_EQ(StarTableText({s}), "map,star1,star2,star3,max\n1,26,36,46,60\n");
  // A person at 3 s a pair earns three stars on pack 1, not at 3.5.
  EXPECT_GE(s.max - 12 * 3.0 + 12 * 2.0, s.star3);
  EXPECT_LT(s.max - 12 * 3.5 + 12 * 2.0, s.star3);
  // The seconds a pair come from the caller (the game's settings), one for one.
  EXPECT_EQ(ComputeStars(easy, 1000, 1, 1.0f).star3, s.star3 - 12);
  // Later packs ask for a quicker pace, down to 2 s a pair.
  EXPECT_DOUBLE_EQ(StarPace(1), 3.0);
  EXPECT_DOUBLE_EQ(StarPace(3), 2.6);
  EXPECT_DOUBLE_EQ(StarPace(9), 2.0);
  StarLine late = ComputeStars(easy, 1000, 6, 2.0f);
  EXPECT_LT(late.max, s.max);
  TestInfo hard = easy;
  hard.totalWin = 300;
  hard.totalTile = 24 * 300;
  StarLine h = ComputeStars(hard, 1000, 1, 2.0f);
  EXPECT_GT(h.max, s.max);
  EXPECT_LT(h.star1, h.star2);
  EXPECT_LT(h.star2, h.star3);
  EXPECT_LT(h.star3, h.max);
}

TEST(PackBuilder, ShippingChecksRefuseMapsTheGameCannotStartWell) {
  MapData ok = SmallMap();
  EXPECT_FALSE(FindShippingProblem(ok, false));
  MapData animalsOnTop = ok;
  animalsOnTop.tiles[12].objectiveType = ObjectiveType::PandaTile;
  animalsOnTop.tiles[13].objectiveType = ObjectiveType::PandaTile;
  EXPECT_EQ(FindShippingProblem(animalsOnTop, false), "layer 1 holds no dealt pair");
  MapData collectWithout;
  for (int i = 0; i < 4; ++i) collectWithout.tiles.push_back(Rec(i * 2, 0, 0));
  collectWithout.playMode = PlayMode::Collect;
  EXPECT_TRUE(FindShippingProblem(collectWithout, false));
  // A tutorial keeps its faces: two different kinds side by side can never be cleared.
  MapData tutorial;
  tutorial.tiles = {Rec(0, 0, 0), Rec(2, 0, 0)};
  tutorial.tiles[1].type = 5;
  EXPECT_EQ(FindShippingProblem(tutorial, true), "the tutorial's own faces cannot be cleared");
  tutorial.tiles[1].type = 0;
  EXPECT_FALSE(FindShippingProblem(tutorial, true));
}
