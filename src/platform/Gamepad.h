#pragma once
// Game controllers through SDL's game controller API. Their buttons stand for keys, so a gamepad
// plays exactly as the keyboard does: d-pad arrows, A Return, B Escape (back or pause), X H
// (hint), Y U (undo), start P (pause), back F (free tiles), right shoulder S (shuffle), left
// shoulder Tab (the next button).

#include <cstdint>
#include <vector>

#include "platform/Input.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace Platform {

// The key an SDL game controller button (SDL_GameControllerButton) stands for; Unknown for a
// button the game leaves alone.
Key KeyForGamepadButton(int button);

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's controller subsystem (logged and left off when it cannot start); the controllers
  // already plugged in then arrive as device events. Window runs only.
  bool Start();
  bool Started() const { return started_; }
  // Opens controllers as they come and closes them as they go; true for a device event.
  bool HandleDevice(const SDL_Event& e);
  int OpenCount() const { return static_cast<int>(open_.size()); }

 private:
  struct Open {
    std::int32_t instance;
    SDL_GameController* controller;
  };
  std::vector<Open> open_;
  bool started_ = false;
};

}  // namespace Platform
