// A map cell of the home screen as drawn: its number in the digit pictures (the text only when
// the digit art is missing), its icon while the pack has one for the map.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/MapElementUI.h"
#include "gameplay/AssetHolder.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Mahjong;

struct Inks {
  int cream = 0, white = 0;
};

// The number box's pixels: the digits' fill runs from white into cream, a text is plain white.
Inks Count(Platform::Engine& engine, const MapElementUI& cell) {
  Platform::SurfacePtr shot = engine.graphics().Capture();
  EXPECT_TRUE(shot);
  if (!shot) return {};
  const Platform::Rect r = cell.numbers[0]
                               ->gameObject()
                               .transform()
                               .Parent()
                               ->gameObject()
                               .GetComponent<Platform::RectTransform>()
                               ->ScreenRect();
  Inks inks;
  const int top = engine.ScreenHeight() - static_cast<int>(r.y + r.h);
  for (int y = std::max(0, top); y < std::min(shot->h, top + static_cast<int>(r.h)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(shot->w, static_cast<int>(r.x + r.w)); ++x) {
      const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
      if (p[0] > 235 && p[1] > 200 && p[2] < 200) ++inks.cream;
      if (p[0] > 245 && p[1] > 245 && p[2] > 245) ++inks.white;
    }
  return inks;
}

TEST(MapCell, DrawsItsNumberInTheDigitPicturesAndTheTextOnlyWithoutThem) {
  const fs::path gen = fs::path(LUMORA_BINARY_DIR) / "assets-gen";
  if (!fs::exists(gen / "MapIcons" / "1")) GTEST_SKIP() << "the generated map icons are missing";
  const TestSupport::TempFolder assets;
  fs::create_directory_symlink(gen / "UI", assets.path() / "UI");
  fs::create_directory_symlink(gen / "MapIcons", assets.path() / "MapIcons");
  const TestSupport::ScopedEnv assetsEnv("LUMORA_ASSETS", assets.path().string());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Platform::EngineConfig config;
  config.backend = Platform::Backend::Headless;
  config.audio = false;
  config.width = 540;
  config.height = 960;
  Platform::Engine engine(config);
  auto& holder = engine.scene().CreateObject("Audio").AddComponent<AssetHolder>();
  holder.LoadPictures(1, 0.5f, 1);
  Platform::GameObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<Platform::Canvas>();
  MapElementUI& cell = MapElementUI::Build(canvas, 216);

  cell.Set(1, 12, 2, true, {});
  engine.Step();
  const Inks digits = Count(engine, cell);
  EXPECT_TRUE(cell.DigitsShown());
  EXPECT_EQ(cell.nameTxt->GetText(), "12");  // what the scripted ui reads
  EXPECT_FALSE(cell.nameTxt->Enabled());
  EXPECT_GT(digits.cream, 100);
  EXPECT_TRUE(cell.mapIcon->gameObject().ActiveSelf());

  // More maps than the pack has icons: that map shows its number without an icon.
  cell.Set(1, 30, 0, true, {});
  EXPECT_TRUE(cell.DigitsShown());
  EXPECT_FALSE(cell.mapIcon->gameObject().ActiveSelf());

  holder.numbers.clear();
  cell.Set(1, 12, 2, true, {});
  engine.Step();
  const Inks text = Count(engine, cell);
  EXPECT_FALSE(cell.DigitsShown());
  EXPECT_TRUE(cell.nameTxt->Enabled());
  EXPECT_EQ(text.cream, 0);
  EXPECT_GT(text.white, 100);
}

}  // namespace
