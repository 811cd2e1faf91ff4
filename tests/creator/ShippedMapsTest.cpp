// Every map the game ships: it loads, the game can deal it at level start, its level starts find
// deals the smart player clears, each special arrives on a map of its own, and its pack's star
// table has a sound line for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "board/BoardController.h"
#include "board/GameUtils.h"
#include "board/PoolController.h"
#include "board/TileController.h"
#include "creator/PackBuilder.h"
#include "creator/PackCurve.h"
#include "data/MapFile.h"
#include "data/StarTable.h"

using namespace Mahjong;
namespace fs = std::filesystem;

namespace {

const fs::path Packs = fs::path(LUMORA_SOURCE_DIR) / "assets" / "Packs";

// The game's 1000 ms limit is a speed goal, shown by the level-start benchmark; here a busy
// machine must not fail the test, so the seeded search runs with a bound that is only a safety
// net, and what is checked is that it ends with its own deal.
constexpr int SafetyNetMs = 120000;

// Pack 1 maps 1 and 2 are the tutorials: the game keeps their written faces.
bool IsTutorial(int pack, int map) { return pack == 1 && map <= 2; }

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Shipped {
  int pack, map;
  MapData data;
};
// The generated maps (the tutorials keep their written faces and are not dealt).
std::vector<Shipped> DealtMaps() {
  std::vector<Shipped> maps;
  for (int p = 1; fs::is_directory(Packs / std::to_string(p)); ++p)
    for (int m = 1; fs::is_regular_file(Packs / std::to_string(p) / std::to_string(m)); ++m)
      if (!IsTutorial(p, m)) maps.push_back({p, m, DataUtils::LoadMap(Packs / std::to_string(p) / std::to_string(m))});
  return maps;
}

}  // namespace

// The pack step's rule, held by what ships: no map's difficulty is a deal search that gave up.
TEST(ShippedMaps, LevelStartsFindDealsTheSmartPlayerClears) {
  const std::vector<Shipped> maps = DealtMaps();
  ASSERT_GE(maps.size(), 6u * 24 - 2);
  std::vector<int> cleared(maps.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::clamp(std::thread::hardware_concurrency(), 1u, 4u); ++t)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < maps.size();) cleared[i] = ClearedLevelStarts(maps[i].data);
    });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < maps.size(); ++i)
    EXPECT_GE(cleared[i], ShippedStartClears) << "pack " << maps[i].pack << " map " << maps[i].map;
}

TEST(ShippedMaps, EachSpecialFirstArrivesOnAMapOfItsOwn) {
  std::vector<CurvePoint> points;
  for (const Shipped& s : DealtMaps()) {
    CurvePoint& p = points.emplace_back();
    p.pack = s.pack;
    p.map = s.map;
    p.specials = SpecialsOf(s.data);
  }
  MarkFirstAppearances(points);
  int firsts = 0;
  for (const CurvePoint& p : points) {
    firsts += static_cast<int>(p.firsts.size());
    EXPECT_LE(p.firsts.size(), 1u) << "pack " << p.pack << " map " << p.map << " brings " << p.firsts.front() << " and "
                                   << p.firsts.back() << " at once";
  }
  EXPECT_GE(firsts, 15);
}

TEST(ShippedMaps, EveryMapLoadsDealsAndHasItsStars) {
  int packs = 0, maps = 0;
  for (int p = 1; fs::is_directory(Packs / std::to_string(p)); ++p) {
    ++packs;
    const fs::path dir = Packs / std::to_string(p);
    ASSERT_TRUE(fs::is_regular_file(dir / "star")) << dir;
    const std::string stars = ReadText(dir / "star");
    for (int m = 1; fs::is_regular_file(dir / std::to_string(m)); ++m) {
      ++maps;
      SCOPED_TRACE(::testing::Message() << "pack " << p << " map " << m);
      MapData map;
      ASSERT_NO_THROW(map = DataUtils::LoadMap(dir / std::to_string(m)));
      ASSERT_FALSE(map.tiles.empty());

      int dealt = 0;
      int dealtPerLayer[Config::MaxLayer] = {}, tilesPerLayer[Config::MaxLayer] = {};
      for (const TileData& t : map.tiles) {
        ++tilesPerLayer[t.gridL];
        if (t.objectiveType == ObjectiveType::None || t.objectiveType == ObjectiveType::CharmeleonTile) {
          ++dealt;
          ++dealtPerLayer[t.gridL];
        }
      }
      EXPECT_EQ(dealt % 2, 0);
      for (int l = 0; l < Config::MaxLayer; ++l) {
        if (tilesPerLayer[l] > 0) {
          EXPECT_GE(dealtPerLayer[l], 2) << "layer " << l;
        }
      }

      BoardController board(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer);
      PoolController pool(false, false);
      TileController tiles(board, pool);
      {
        LevelStartDeal deal(map, tiles, &pool, !IsTutorial(p, m));
        deal.Start(SafetyNetMs, 1000u * p + m);
        while (!deal.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(deal.OutOfTime());
        deal.Finish();
      }
      EXPECT_EQ(tiles.GetTiles().Count(), static_cast<int>(map.tiles.size()));
      tiles.Clear(true);

      StarValues s;
      ASSERT_NO_THROW(s = DataUtils::LoadStar(stars, m));
      EXPECT_GT(s.max, 0);
      EXPECT_GT(s.star1, 0);
      EXPECT_LT(s.star1, s.star2);
      EXPECT_LT(s.star2, s.star3);
    }
  }
  EXPECT_GE(packs, 6);
  EXPECT_GE(maps, 6 * 24);
}
