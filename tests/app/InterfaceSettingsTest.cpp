#include <gtest/gtest.h>

#include "app/InterfaceSettings.h"
#include "data/UserData.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/GameObject.h"

namespace Mahjong {
namespace {

TEST(InterfaceSettings, TheUiScaleEnlargesEveryCanvasAndFollowsOtherLayouts) {
  auto engine = TestSupport::MakeEngine();
  General::UserData user;
  auto& scene = engine->scene();
  auto& early = scene.CreateObject("Early").AddComponent<Platform::Canvas>();
  scene.CreateObject("Settings").AddComponent<InterfaceSettings>(user);
  engine->Step();
  const float base = early.ScaleFactor();
  user.uiScale = 150;
  engine->Step();
  EXPECT_FLOAT_EQ(early.ScaleFactor(), base * 1.5f);
  // A canvas made later, and a canvas laid out anew by other code, are scaled from there.
  auto& late = scene.CreateObject("Late").AddComponent<Platform::Canvas>(Platform::Vec2{720, 1280});
  early.SetReferenceResolution({540, 960});
  engine->Step();
  EXPECT_FLOAT_EQ(late.ReferenceResolution().x, 480);
  EXPECT_FLOAT_EQ(early.ReferenceResolution().x, 360);
  user.uiScale = 100;
  engine->Step();
  EXPECT_FLOAT_EQ(early.ReferenceResolution().x, 540);
  EXPECT_FLOAT_EQ(late.ReferenceResolution().x, 720);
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
