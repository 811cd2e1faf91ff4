// The map cells' pictures: the digits and one icon list per pack, read from the generated art at
// the level of detail that fits, with packs whose art is missing or damaged left empty.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "gameplay/AssetHolder.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Mahjong::AssetHolder;

// Packs 1 and 2 of the generated icons, pack 3's index damaged, pack 4 absent.
class AssetHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path gen = fs::path(LUMORA_BINARY_DIR) / "assets-gen";
    if (!fs::exists(gen / "MapIcons" / "2")) GTEST_SKIP() << "the generated map icons are missing";
    fs::create_directory_symlink(gen / "UI", assets.path() / "UI");
    for (const char* pack : {"1", "2"})
      fs::create_directory_symlink(gen / "MapIcons" / pack, assets.Sub("MapIcons") / pack);
    std::ofstream(assets.Sub("MapIcons/3") / "atlas.json") << R"({"pixelsPerUnit": 1, "levels": [)";
    assetsEnv.emplace("LUMORA_ASSETS", assets.path().string());
    generatedEnv.emplace("LUMORA_GENERATED_ASSETS", assets.path().string());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::EngineConfig config;
    config.backend = Platform::Backend::Headless;
    config.audio = false;
    engine.emplace(config);
    holder = &engine->scene().CreateObject("Audio").AddComponent<AssetHolder>();
  }

  TestSupport::TempFolder assets;
  std::optional<TestSupport::ScopedEnv> assetsEnv, generatedEnv;
  std::optional<Platform::Engine> engine;
  AssetHolder* holder = nullptr;
};

TEST_F(AssetHolderTest, EachPacksIconsLoadWithItsPageAtTheLevelThatFitsAndAgainOnlyForAnother) {
  TestSupport::LogCapture log;
  ASSERT_TRUE(holder->LoadPictures(4, 0.5f, 1));
  ASSERT_EQ(holder->numbers.size(), 10u);
  for (const auto& digit : holder->numbers) EXPECT_TRUE(digit.Valid());
  ASSERT_EQ(holder->MapIcon.size(), 4u);
  ASSERT_EQ(holder->MapIconLists.size(), 4u);
  EXPECT_EQ(holder->MapIconLists[0].size(), 24u);
  EXPECT_TRUE(holder->MapIconLists[1].empty());  // not shown yet
  EXPECT_EQ(holder->MapIcon[0].Divisor(), 2);    // half size for a canvas at half the reference
  const int halfWidth = holder->GetMapIcon(1, 1).Width();

  for (int pack : {2, 3, 4}) EXPECT_TRUE(holder->LoadPictures(4, 0.5f, pack));
  EXPECT_EQ(holder->MapIconLists[1].size(), 24u);
  EXPECT_TRUE(holder->MapIconLists[2].empty());
  EXPECT_TRUE(holder->MapIconLists[3].empty());
  EXPECT_TRUE(log.ErrorContains("MapIcons/3/atlas"));
  EXPECT_TRUE(log.ErrorContains("no atlas at MapIcons/4/atlas"));

  EXPECT_FALSE(holder->LoadPictures(4, 0.5f, 3));   // a damaged pack is not read again
  EXPECT_FALSE(holder->LoadPictures(4, 0.45f, 1));  // the same level still fits
  ASSERT_TRUE(holder->LoadPictures(4, 1.0f, 1));
  EXPECT_EQ(holder->MapIcon[0].Divisor(), 1);
  EXPECT_EQ(holder->GetMapIcon(1, 1).Width(), halfWidth * 2);
  EXPECT_TRUE(holder->MapIconLists[1].empty());  // pack 2 is read again when its page shows
}

// Pages decoded ahead are made into textures without another read (the asset cache never sees
// them); a prefetch for another level is not used.
TEST_F(AssetHolderTest, PagesDecodedAheadAreUsedAtTheirOwnLevelOnly) {
  holder->Prefetch(2, 0.5f, 1);
  const int cached = engine->assets().CachedCount();
  ASSERT_TRUE(holder->LoadPictures(2, 0.5f, 1));
  EXPECT_EQ(holder->MapIconLists[0].size(), 24u);
  EXPECT_TRUE(holder->GetDigit(7).Valid());
  EXPECT_EQ(engine->assets().CachedCount(), cached);

  auto& other = engine->scene().CreateObject("Other").AddComponent<AssetHolder>();
  other.Prefetch(2, 0.5f, 2);
  ASSERT_TRUE(other.LoadPictures(2, 1.0f, 2));
  EXPECT_EQ(other.MapIcon[1].Divisor(), 1);
  EXPECT_EQ(other.MapIconLists[1].size(), 24u);
  EXPECT_EQ(engine->assets().CachedCount(), cached + 2);  // read at full size
}

TEST_F(AssetHolderTest, AnIdOutsideTheListsGivesNoPicture) {
  for (int pack : {1, 2, 3}) holder->LoadPictures(3, 0.25f, pack);
  struct Case {
    int pack, map;
    bool icon;
  };
  // Pack 3's list is empty; pack 4 is beyond the lists; map 25 beyond a pack of 24 icons.
  for (const Case& c : {Case{1, 1, true}, Case{1, 24, true}, Case{2, 24, true}, Case{1, 25, false}, Case{1, 0, false},
                        Case{0, 1, false}, Case{-1, 1, false}, Case{3, 1, false}, Case{4, 1, false}})
    EXPECT_EQ(holder->GetMapIcon(c.pack, c.map).Valid(), c.icon) << "pack " << c.pack << " map " << c.map;
  EXPECT_TRUE(holder->GetDigit(0).Valid());
  EXPECT_TRUE(holder->GetDigit(9).Valid());
  EXPECT_FALSE(holder->GetDigit(-1).Valid());
  EXPECT_FALSE(holder->GetDigit(10).Valid());
}

}  // namespace
