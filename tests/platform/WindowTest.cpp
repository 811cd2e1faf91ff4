#include <SDL.h>

#include <cstdlib>

#include "platform/Camera.h"
#include "platform/EngineFixture.h"
#include "platform/SpriteRenderer.h"
#include "support/TestSupport.h"

using namespace Platform;

namespace {

// A window on SDL's dummy video driver (set by the caller), silent and without vsync.
EngineConfig DummyWindow(int width, int height) {
  EngineConfig c;
  c.backend = Backend::Window;
  c.width = width;
  c.height = height;
  c.audio = false;
  c.vsync = false;
  return c;
}

// A real SDL window on the dummy video driver: events reach the input as on a desktop.
TEST(WindowTest, SdlEventsBecomeTouchesKeysAndQuit) {
  const TestSupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  Engine engine(DummyWindow(270, 480));
  EXPECT_EQ(engine.ScreenHeight(), 480);
  const float ratio = engine.graphics().PixelRatio();

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 80;  // from the top
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&k);
  engine.Step();
  ASSERT_EQ(engine.input().TouchCount(), 1);
  const Touch& t = engine.input().GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 100 * ratio);
  EXPECT_FLOAT_EQ(t.position.y, 480 - 80 * ratio);
  EXPECT_TRUE(engine.input().BackKeyDown());

  // A touch-synthesised mouse event is not a second touch.
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.which = SDL_TOUCH_MOUSEID;
  SDL_PushEvent(&m);
  engine.Step();
  EXPECT_EQ(engine.input().TouchCount(), 1);
  EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "controllers are listened to from the second frame";

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  engine.Run();  // returns after the frame that saw the quit
  EXPECT_TRUE(engine.QuitRequested());
}

// What the window shows now, read back from the renderer (top row first).
SurfacePtr WindowPixels(Engine& engine) {
  SurfacePtr s(
      SDL_CreateRGBSurfaceWithFormat(0, engine.ScreenWidth(), engine.ScreenHeight(), 32, SDL_PIXELFORMAT_RGBA32));
  EXPECT_EQ(SDL_RenderReadPixels(engine.graphics().Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch),
            0);
  return s;
}

// A frame that shows nothing new is not drawn; one that does is drawn where it changed only, and
// comes out as the whole frame drawn anew would; a minimised window draws nothing.
TEST(WindowTest, StillFramesAreNotDrawnAndChangedOnesMatchAWholeRedraw) {
  const TestSupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  Engine engine(DummyWindow(96, 96));
  GameObject& cam = engine.scene().CreateObject("camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>(3.f).SetBackgroundColor(Color::Hex(0x203040ff));
  SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(white.get(), nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  const auto tex = engine.graphics().CreateTexture(*white);
  std::vector<SpriteRenderer*> squares;
  for (int i = 0; i < 3; ++i) {
    GameObject& o = engine.scene().CreateObject("square");
    o.transform().SetPosition({-1.5f + 1.5f * static_cast<float>(i), 0.3f * static_cast<float>(i), 0});
    squares.push_back(&o.AddComponent<SpriteRenderer>(Sprite::Whole(tex, 8), i));
    squares.back()->SetColor({0.2f * static_cast<float>(i + 1), 0.8f, 0.5f, 0.7f});
  }
  engine.Step();
  EXPECT_TRUE(engine.graphics().LastFramePresented());
  engine.Step();
  EXPECT_FALSE(engine.graphics().LastFramePresented()) << "nothing changed";
  // A drift far under a pixel is not worth a frame.
  squares[0]->transform().SetPosition(squares[0]->transform().Position() + Vec3{0.001f, 0, 0});
  engine.Step();
  EXPECT_FALSE(engine.graphics().LastFramePresented());

  // Overlapping squares changed: one moved, one tinted.
  squares[1]->transform().SetPosition({-0.4f, -0.2f, 0});
  squares[2]->SetColor({1, 0.1f, 0.1f, 0.5f});
  engine.Step();
  EXPECT_TRUE(engine.graphics().LastFramePresented());
  const SurfacePtr partial = WindowPixels(engine);
  engine.graphics().Invalidate();
  engine.Step();
  const SurfacePtr whole = WindowPixels(engine);
  EXPECT_TRUE(TestSupport::SamePixels(*partial, *whole));

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(engine.graphics().Window());
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&e);
  squares[0]->SetColor({0, 0, 1, 1});
  engine.Step();
  EXPECT_FALSE(engine.graphics().LastFramePresented()) << "minimised";
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
  engine.Step();
  EXPECT_TRUE(engine.graphics().LastFramePresented()) << "restored: drawn again whole";
}

// F11 fills the screen and back; the placement kept is the window's own size either way.
TEST(WindowTest, F11TogglesFullscreenAndThePlacementKeepsTheWindowedSize) {
  const TestSupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  Engine engine(DummyWindow(300, 500));
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&k);
  engine.Step();
  EXPECT_TRUE(engine.Fullscreen());
  WindowPlacement p = engine.Placement();
  EXPECT_TRUE(p.fullscreen);
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.height, 500);
  SDL_PushEvent(&k);
  engine.Step();
  EXPECT_FALSE(engine.Fullscreen());
  EXPECT_FALSE(engine.Placement().fullscreen);
}

// A remembered place off every display, and a size beyond the desktop, open on screen; one that
// fits opens where it was.
TEST(WindowTest, ARememberedPlaceOffTheDisplaysOpensOnScreen) {
  const TestSupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  EngineConfig far = DummyWindow(5000, 4000);
  far.x = 9000, far.y = -7000;
  {
    Engine engine(far);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const WindowPlacement p = engine.Placement();
    EXPECT_EQ(p.width, usable.w);
    EXPECT_EQ(p.height, usable.h);
    EXPECT_EQ(p.x, usable.x);
    EXPECT_EQ(p.y, usable.y);
  }
  EngineConfig kept = DummyWindow(300, 200);
  kept.x = 10, kept.y = 20;
  Engine engine(kept);
  const WindowPlacement p = engine.Placement();
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.height, 200);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
}

}  // namespace
