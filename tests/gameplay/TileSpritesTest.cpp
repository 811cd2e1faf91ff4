// The tile set's pictures on the view side: a set loads the level it shows and decodes its other
// levels in the background, so a level that wants another level of detail decodes nothing in its
// frames.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/TileSprites.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The generated skins and tile set 0, linked into dir file by file (so its pictures can go).
void LinkAssets(const fs::path& dir) {
  const fs::path gen = fs::path(LUMORA_BINARY_DIR) / "assets-gen";
  fs::create_directory_symlink(gen / "Skins", dir / "Skins");
  fs::create_directories(dir / "Tilesets" / "0");
  fs::create_symlink(gen / "Tilesets" / "0.json", dir / "Tilesets" / "0.json");
  for (const auto& entry : fs::directory_iterator(gen / "Tilesets" / "0"))
    fs::create_symlink(entry.path(), dir / "Tilesets" / "0" / entry.path().filename());
}

TEST(TileSpritesTest, AnotherLevelOfDetailIsDecodedAheadAndKept) {
  const TestSupport::TempFolder assets;
  LinkAssets(assets.path());
  const TestSupport::ScopedEnv assetsEnv("LUMORA_ASSETS", assets.path().string());
  const TestSupport::TempFolder noGenerated;  // nothing found beside the program either
  const TestSupport::ScopedEnv generatedEnv("LUMORA_GENERATED_ASSETS", noGenerated.path().string());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Platform::EngineConfig config;
  config.backend = Platform::Backend::Headless;
  config.audio = false;
  Platform::Engine engine(config);

  ASSERT_TRUE(Mahjong::TileSprites::RefreshData(0));
  EXPECT_EQ(Mahjong::TileSprites::CurrentDivisor(), 1);
  EXPECT_EQ(engine.assets().CachedCount(), 2) << "the full-size page and the background, nothing more";
  // Once the other levels' background decodes are done, no picture file of the set is read again.
  const fs::path folder = assets.path() / "Tilesets" / "0";
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".png")
      while (!engine.assets().Decoded("Tilesets/0/" + entry.path().stem().string()))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".png") fs::remove(entry.path());
  // Full size, then smaller and smaller, then full size again.
  int divisors = 0;
  for (float ppu : {0.f, 20.f, 10.f, 1.f, 0.f}) {
    Mahjong::TileSprites::ChooseLevel(ppu);
    divisors |= Mahjong::TileSprites::CurrentDivisor();
    engine.assets().UnloadUnused();  // what a level's set-up does
  }
  EXPECT_EQ(divisors, 1 | 2 | 4);
  EXPECT_EQ(engine.assets().CachedCount(), 4) << "every level's page is kept";
}

}  // namespace
