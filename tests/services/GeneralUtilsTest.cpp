/*
 * Checks that a sprite is loaded from a picture file with the expected size, centre pivot and
 * scale, and that a missing file, a file without picture data and a folder each give an empty
 * result instead.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "platform/EngineFixture.h"
#include "platform/Graphics.h"
#include "services/GeneralUtils.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(GeneralUtils, LoadSpriteReadsAPictureFileAndRefusesWhatIsNotOne) {
  auto engine = TestSupport::MakeEngine(Platform::Backend::Headless, 64, 64);
  const TestSupport::TempFolder scratch;
  const fs::path& dir = scratch.path();

  // Width and height differ so that a swap of the two would be noticed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  ASSERT_EQ(IMG_SavePNG(s, (dir / "bg.png").c_str()), 0);
  SDL_FreeSurface(s);
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the load.
  std::ofstream(dir / "broken.png") << "not a picture";

  auto sprite = General::Utils::LoadSprite(engine->graphics(), dir / "bg.png");
  ASSERT_TRUE(sprite.has_value());
  EXPECT_EQ(sprite->Width(), 30);
  EXPECT_EQ(sprite->Height(), 20);
  EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->pivot.y, 0.5f);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.f);

  EXPECT_FALSE(General::Utils::LoadSprite(engine->graphics(), dir / "missing.png").has_value());
  EXPECT_FALSE(General::Utils::LoadSprite(engine->graphics(), dir / "broken.png").has_value());
  EXPECT_FALSE(General::Utils::LoadSprite(engine->graphics(), dir).has_value());
}

}  // namespace
