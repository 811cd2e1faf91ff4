#pragma once
// Whether the app is in front or in the background, from the window's events: focus lost or
// minimised sends it to the background, focus gained or restored brings it back. Changes are
// applied at a frame's start, like input, and raised once per change. Headless runs inject them.

#include <vector>

#include "platform/Event.h"

union SDL_Event;

namespace Platform {

enum class AppState { Foreground, Background };

class AppLifecycle {
 public:
  AppState State() const { return state_; }
  // Raised with the new state, inside the frame that applies it.
  Event<AppState> Changed;

  // Taken as a window event at the next frame's start.
  void Inject(AppState state) { pending_.push_back(state); }

  // Engine side.
  void HandleEvent(const SDL_Event& e);
  void BeginFrame();

 private:
  AppState state_ = AppState::Foreground;
  std::vector<AppState> pending_;
};

}  // namespace Platform
