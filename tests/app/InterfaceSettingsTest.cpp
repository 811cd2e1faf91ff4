#include <gtest/gtest.h>

#include "app/InterfaceSettings.h"
#include "data/UserData.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/GameObject.h"

namespace Mahjong {
namespace {

// The game's canvases fit the 1080 x 1920 reference into any window; a larger interface size
// enlarges them only while the canvas keeps 1080 x 1280 units, so nothing laid out for the
// reference width runs off a narrow window; the rest is left for the layouts that can flow.
TEST(InterfaceSettings, TheUiScaleEnlargesEveryCanvasAsFarAsTheWindowHasRoom) {
  auto engine = TestSupport::MakeEngine();
  General::UserData user;
  auto& scene = engine->scene();
  auto& early = scene.CreateObject("Early").AddComponent<Platform::Canvas>();
  early.SetScaleMode(Platform::Canvas::Scale::Expand);
  scene.CreateObject("Settings").AddComponent<InterfaceSettings>(user);
  struct Case {
    int w, h, percent;
    float width, height;  // the canvas in canvas units
    float extra;          // the part of the size left for the layouts to take
  };
  const Case cases[] = {
      {540, 960, 100, 1080, 1920, 1},
      {540, 960, 200, 1080, 1920, 2},  // a phone's shape is already full
      {900, 1200, 120, 1200, 1600, 1},
      {900, 1200, 200, 1080, 1440, 1.5f},  // as far as the width allows
      {1920, 1080, 120, 2844.44f, 1600, 1},
      {1920, 1080, 200, 2275.56f, 1280, 1.3333f},  // or the height
      {3840, 2160, 300, 2275.56f, 1280, 1.3333f},  // above the setting's range: its largest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.percent << "%");
    engine->Resize(c.w, c.h);
    user.uiScale = c.percent;
    engine->Step();
    EXPECT_NEAR(early.Size().x, c.width, 0.1f);
    EXPECT_NEAR(early.Size().y, c.height, 0.1f);
    EXPECT_NEAR(early.ExtraScale(), c.extra, 0.001f);
  }
  // A canvas made later is scaled from its first frame.
  auto& late = scene.CreateObject("Late").AddComponent<Platform::Canvas>();
  late.SetScaleMode(Platform::Canvas::Scale::Expand);
  engine->Step();
  EXPECT_FLOAT_EQ(late.ScaleFactor(), early.ScaleFactor());
}

TEST(InterfaceSettings, ReducedMotionKeepsTilesStillAndTheHintMarkShown) {
  auto engine = TestSupport::MakeEngine();
  General::UserData user;
  auto& scene = engine->scene();
  scene.CreateObject("Settings").AddComponent<InterfaceSettings>(user);
  auto& parent = scene.CreateObject("Board");
  TileAssetHolder& tile = TileAssetHolder::CreateTile(parent.transform());
  for (bool reduce : {false, true}) {
    user.reduceMotion = reduce;
    engine->Step();
    tile.PosShake(0.45f);
    tile.RotShake();
    engine->StepFrames(3);
    EXPECT_EQ(tile.Root().LocalRotation() == 0, reduce) << reduce;
    EXPECT_TRUE(tile.IsHintedLook());
    engine->StepFrames(200);
    EXPECT_FALSE(tile.IsHintedLook());
  }
  TileAssetHolder::ReduceMotion = false;
}

}  // namespace
}  // namespace Mahjong
