#pragma once
// The clock of the frame loop, advanced once at the start of every frame.

#include <cstdint>

namespace Platform {

struct Time {
  float deltaTime = 0;           // game seconds of this frame (scaled by timeScale)
  float unscaledDeltaTime = 0;   // seconds of this frame, whatever the time scale
  double time = 0;               // game seconds since start
  double realtime = 0;           // seconds since start; in headless runs the sum of fixed frame times
  std::uint64_t frameCount = 0;  // frames begun so far (1 during the first frame)
  float timeScale = 1;
};

}  // namespace Platform
