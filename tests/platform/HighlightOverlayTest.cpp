#include <SDL.h>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/HighlightOverlay.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

// 100 x 100 pixels.
constexpr float W = 100, H = 100;

TEST(HighlightOverlayTest, OpennessOfEachShape) {
  struct Case {
    HoleShape shape;
    float x, y;  // pixel centre
    float open;
  };
  // The hole is the square 20..80 on a 100 x 100 screen.
  const Case cases[] = {
      {HoleShape::None, 50, 50, 1},        {HoleShape::None, 21, 79, 1},  // the corner too
      {HoleShape::None, 19, 50, 0},        {HoleShape::None, 50, 81, 0},
      {HoleShape::Circle, 50, 50, 1},      {HoleShape::Circle, 21, 50, 1},  // the side's middle
      {HoleShape::Circle, 23, 23, 0},      {HoleShape::Circle, 50, 90, 0},  // corner, outside
      {HoleShape::RoundedRect, 50, 50, 1}, {HoleShape::RoundedRect, 21, 50, 1},
      {HoleShape::RoundedRect, 30, 70, 1}, {HoleShape::RoundedRect, 21, 21, 0},  // the cut corner
  };
  auto engine = TestSupport::MakeEngine();
  GameObject& o = CreateUiObject(engine->scene().CreateObject("Canvas"), "Overlay");
  auto& overlay = o.AddComponent<HighlightOverlay>();
  for (const Case& c : cases) {
    overlay.SetHole(0, {0.2f, 0.8f, 0.8f, 0.2f, c.shape});
    EXPECT_NEAR(overlay.Openness(c.x, c.y, W, H), c.open, 0.01f)
        << "shape " << int(c.shape) << " at " << c.x << "," << c.y;
  }
}

TEST(HighlightOverlayTest, TwoHolesOpenTogetherAndAnEmptyOneCutsNothing) {
  auto engine = TestSupport::MakeEngine();
  GameObject& o = CreateUiObject(engine->scene().CreateObject("Canvas"), "Overlay");
  auto& overlay = o.AddComponent<HighlightOverlay>();
  // Overlapping holes: the one's dark corner does not darken the other's inside.
  overlay.SetHole(0, {0.1f, 0.6f, 0.5f, 0.2f, HoleShape::Circle});
  overlay.SetHole(1, {0.4f, 0.6f, 0.9f, 0.2f, HoleShape::None});
  EXPECT_FLOAT_EQ(overlay.Openness(42, 22, W, H), 1);  // hole 0's corner, inside hole 1
  EXPECT_FLOAT_EQ(overlay.Openness(30, 40, W, H), 1);
  EXPECT_FLOAT_EQ(overlay.Openness(30, 80, W, H), 0);
  overlay.SetHole(1, {0.5f, 0.5f, 0.5f, 0.1f, HoleShape::None});
  EXPECT_TRUE(overlay.GetHole(1).Empty());
  EXPECT_FLOAT_EQ(overlay.Openness(60, 40, W, H), 0);
}

// The picture: dark outside the holes, the world untouched inside, and the mask made again only
// when a hole changes.
TEST(HighlightOverlayTest, DrawsDarkAroundTheHolesAndRemakesTheMaskOnlyOnChange) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 200, 100);
  Scene& scene = engine->scene();
  auto& cam = scene.CreateObject("Camera").AddComponent<Camera>(5.f);
  cam.SetBackgroundColor({1, 1, 1, 1});
  scene.SetMainCamera(&cam);
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>(Vec2{200, 100}, 0.5f);
  GameObject& o = CreateUiObject(canvas, "Overlay");
  o.GetComponent<RectTransform>()->Stretch();
  auto& overlay = o.AddComponent<HighlightOverlay>(Color{0, 0, 0, 0.5f});
  overlay.SetHole(0, {0.1f, 0.8f, 0.3f, 0.2f, HoleShape::RoundedRect});
  overlay.SetHole(1, {0.6f, 0.9f, 0.9f, 0.1f, HoleShape::Circle});
  engine->StepFrames(3);
  EXPECT_EQ(overlay.MasksMade(), 1);
  SurfacePtr shot = engine->graphics().Capture();
  auto red = [&](int x, int yUp) {
    return static_cast<const Uint8*>(shot->pixels)[(shot->h - 1 - yUp) * shot->pitch + x * 4];
  };
  EXPECT_EQ(red(40, 50), 255);        // inside hole 0
  EXPECT_EQ(red(150, 50), 255);       // inside hole 1
  EXPECT_NEAR(red(100, 50), 128, 2);  // between them
  EXPECT_NEAR(red(5, 95), 128, 2);    // outside the holes' box
  EXPECT_NEAR(red(121, 12), 128, 2);  // the circle's cut corner
  EXPECT_NEAR(red(21, 21), 128, 10);  // the rounded corner, almost fully dark
  overlay.SetHole(1, overlay.GetHole(1));
  engine->Step();
  EXPECT_EQ(overlay.MasksMade(), 1);
  overlay.ClearHoles();
  engine->Step();
  shot = engine->graphics().Capture();
  EXPECT_NEAR(red(40, 50), 128, 2);
}

}  // namespace
