// The map cells' art as the generator wrote it: one icon per shipped map, shaped like its map,
// and the ten digits, each atlas at the three levels of the tile art.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "GeneratedAssets.h"
#include "data/MapFile.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadJson;
using TestSupport::Root;

void ExpectLevels(const nlohmann::json& atlas) {
  EXPECT_EQ(atlas.at("pixelsPerUnit").get<float>(), 1.0f);  // one pixel per canvas unit at full size
  std::vector<int> divisors;
  for (const auto& level : atlas.at("levels")) divisors.push_back(level.at("divisor").get<int>());
  EXPECT_EQ(divisors, (std::vector<int>{1, 2, 4}));
}

TEST(MapArt, TheDigitsAreAllThere) {
  const auto atlas = ReadJson(Root() / "UI" / "Numbers" / "atlas.json");
  ExpectLevels(atlas);
  EXPECT_EQ(atlas.at("sprites").size(), 10u);
  for (int d = 0; d < 10; ++d) EXPECT_TRUE(atlas.at("sprites").contains(std::to_string(d))) << d;
}

// Wide maps get wide icons and tall ones tall icons: the icon is drawn from its own map.
TEST(MapArt, EveryShippedMapHasAnIconShapedLikeIt) {
  const fs::path packs = fs::path(LUMORA_SOURCE_DIR) / "assets" / "Packs";
  int shaped = 0;
  for (int pack = 1; fs::is_directory(packs / std::to_string(pack)); ++pack) {
    SCOPED_TRACE("pack " + std::to_string(pack));
    const auto atlas = ReadJson(Root() / "MapIcons" / std::to_string(pack) / "atlas.json");
    ExpectLevels(atlas);
    int maps = 0;
    while (fs::exists(packs / std::to_string(pack) / std::to_string(maps + 1))) ++maps;
    ASSERT_EQ(atlas.at("sprites").size(), static_cast<size_t>(maps));
    for (int map = 1; map <= maps; ++map) {
      const auto& icon = atlas.at("sprites").at(std::to_string(map));
      const float iconAspect = icon.at("w").get<float>() / icon.at("h").get<float>();
      const auto data = Mahjong::DataUtils::LoadMap(packs / std::to_string(pack) / std::to_string(map));
      int x0 = 99, x1 = -99, y0 = 99, y1 = -99;
      for (const auto& t : data.tiles) {
        x0 = std::min(x0, t.gridX), x1 = std::max(x1, t.gridX + t.width);
        y0 = std::min(y0, t.gridY), y1 = std::max(y1, t.gridY + t.height);
      }
      // Grid cells are 1.4 x 1.9 units.
      const float mapAspect = (x1 - x0) * 1.4f / ((y1 - y0) * 1.9f);
      if (mapAspect > 1.3f) {
        EXPECT_GT(iconAspect, 1.0f) << "map " << map;
      }
      if (mapAspect < 1 / 1.3f) {
        EXPECT_LT(iconAspect, 1.0f) << "map " << map;
      }
      shaped += mapAspect > 1.3f || mapAspect < 1 / 1.3f;
    }
  }
  EXPECT_GT(shaped, 0);
}

}  // namespace
