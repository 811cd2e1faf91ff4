#pragma once
// One engine per test, headless and deterministic: fixed 1/60 s frames, no audio device unless
// asked for, the null backend unless the test reads pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/SpriteBatch.h"

namespace TestSupport {

inline std::unique_ptr<Platform::Engine> MakeEngine(Platform::Backend backend = Platform::Backend::Null,
                                                    int width = 540, int height = 960, bool audio = false) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Platform::EngineConfig c;
  c.backend = backend;
  c.width = width;
  c.height = height;
  c.audio = audio;
  c.frameTime = 1.f / 60.f;
  return std::make_unique<Platform::Engine>(c);
}

// Two captures of the same size hold the same pixels.
inline bool SamePixels(SDL_Surface& a, SDL_Surface& b) {
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                    static_cast<const Uint8*>(b.pixels) + y * b.pitch, static_cast<std::size_t>(a.w) * 4) != 0)
      return false;
  return true;
}

// Steps a frame, which redraws only what changed, then draws the same frame whole: the two
// pictures must be equal. Returns the area the first frame redrew.
inline float StepAndCompareWithFullRedraw(Platform::Engine& engine) {
  engine.Step();
  const float redrawn = engine.spriteBatch().LastRedrawnArea();
  Platform::SurfacePtr partial = engine.graphics().Capture();
  engine.spriteBatch().Invalidate();
  engine.Step();
  Platform::SurfacePtr full = engine.graphics().Capture();
  EXPECT_TRUE(SamePixels(*partial, *full));
  return redrawn;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = MakeEngine(); }
  void TearDown() override { engine.reset(); }
  Platform::Scene& scene() { return engine->scene(); }
  std::unique_ptr<Platform::Engine> engine;
};

}  // namespace TestSupport
