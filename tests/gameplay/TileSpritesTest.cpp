// The tile set's pictures on the view side: a set's pages are decoded when the set is loaded, so
// a level that wants another level of detail decodes nothing in its frames.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gameplay/TileSprites.h"
#include "platform/Assets.h"
#include "platform/Engine.h"

namespace {

namespace fs = std::filesystem;

fs::path LinkedAssets() {
  const fs::path dir = fs::path(::testing::TempDir()) / ("lumora_tilesprites_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path gen = fs::path(LUMORA_BINARY_DIR) / "assets-gen";
  for (const char* entry : {"Tilesets", "Skins"}) fs::create_directory_symlink(gen / entry, dir / entry);
  return dir;
}

TEST(TileSpritesTest, ChoosingAnotherLevelOfDetailDecodesNothing) {
  const fs::path assets = LinkedAssets();
  setenv("LUMORA_ASSETS", assets.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Platform::EngineConfig config;
  config.backend = Platform::Backend::Headless;
  config.audio = false;
  Platform::Engine engine(config);

  ASSERT_TRUE(Mahjong::TileSprites::RefreshData(0));
  const int decoded = engine.assets().CachedCount();
  EXPECT_GE(decoded, 3);  // every level's page and the background
  // Full size, then smaller and smaller, then full size again.
  int divisors = 0;
  for (float ppu : {0.f, 20.f, 10.f, 1.f, 0.f}) {
    Mahjong::TileSprites::ChooseLevel(ppu);
    divisors |= Mahjong::TileSprites::CurrentDivisor();
    engine.assets().UnloadUnused();  // what a level's set-up does
    EXPECT_EQ(engine.assets().CachedCount(), decoded) << "at " << ppu << " pixels per unit";
  }
  EXPECT_EQ(divisors, 1 | 2 | 4);
  fs::remove_all(assets);
}

}  // namespace
