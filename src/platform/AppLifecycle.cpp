/*
 * Turns SDL window and app events into queued states and applies them in BeginFrame, where an
 * entry equal to the current state is skipped.
 */
#include "platform/AppLifecycle.h"

#include <SDL_events.h>

namespace Platform {

void AppLifecycle::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND) pending_.push_back(AppState::Background);
  if (e.type == SDL_APP_DIDENTERFOREGROUND) pending_.push_back(AppState::Foreground);
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: pending_.push_back(AppState::Background); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: pending_.push_back(AppState::Foreground); break;
    default: break;
  }
}

void AppLifecycle::BeginFrame() {
  // The queue is emptied before anything is raised, so a Changed handler that calls Inject queues
  // for the next frame instead of growing the list being walked.
  const auto pending = std::move(pending_);
  pending_.clear();
  for (const AppState next : pending) {
    if (next == state_) continue;  // focus lost and minimised together are one change
    state_ = next;
    Changed.Raise(state_);
  }
}

}  // namespace Platform
