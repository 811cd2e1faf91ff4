#include <SDL.h>

#include <cstdlib>

#include "platform/EngineFixture.h"
#include "support/TestSupport.h"

using namespace Platform;

namespace {

// A real SDL window on the dummy video driver: events reach the input as on a desktop.
TEST(WindowTest, SdlEventsBecomeTouchesKeysAndQuit) {
  const TestSupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  EngineConfig c;
  c.backend = Backend::Window;
  c.width = 270;
  c.height = 480;
  c.audio = false;
  c.vsync = false;
  Engine engine(c);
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

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  engine.Run();  // returns after the frame that saw the quit
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
