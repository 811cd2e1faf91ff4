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
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The generated tile sets and skins, linked into dir.
void LinkAssets(const fs::path& dir) {
  const fs::path gen = fs::path(LUMORA_BINARY_DIR) / "assets-gen";
  for (const char* entry : {"Tilesets", "Skins"}) fs::create_directory_symlink(gen / entry, dir / entry);
}

TEST(TileSpritesTest, ChoosingAnotherLevelOfDetailDecodesNothing) {
  const TestSupport::TempFolder assets;
  LinkAssets(assets.path());
  const TestSupport::ScopedEnv assetsEnv("LUMORA_ASSETS", assets.path().string());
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
}

}  // namespace
