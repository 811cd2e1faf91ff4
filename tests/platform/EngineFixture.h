#pragma once
// One engine per test, headless and deterministic: fixed 1/60 s frames, no audio device unless
// asked for, the null backend unless the test reads pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace PlatformTest {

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

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = MakeEngine(); }
  void TearDown() override { engine.reset(); }
  Platform::Scene& scene() { return engine->scene(); }
  std::unique_ptr<Platform::Engine> engine;
};

}  // namespace PlatformTest
