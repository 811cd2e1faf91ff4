/*
 * Translates controller buttons into keys and keeps the list of open controllers in step with
 * SDL's device events. Start brings up the subsystem, HandleDevice then opens and closes
 * controllers as events arrive, and the destructor closes the rest before the subsystem goes down.
 */
#include "platform/Gamepad.h"

#include <SDL.h>
#include <fmt/format.h>

#include "base/Log.h"

namespace Platform {

Key KeyForGamepadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_A: return Key::Return;
    case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_X: return Key::H;
    case SDL_CONTROLLER_BUTTON_Y: return Key::U;
    case SDL_CONTROLLER_BUTTON_START: return Key::P;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::F;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::S;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::Tab;
    default: return Key::Unknown;
  }
}

Gamepads::~Gamepads() {
  for (const Open& o : open_) SDL_GameControllerClose(o.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Start() {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Mahjong::WarningLog(fmt::format("No game controllers: {}", SDL_GetError()));
    return false;
  }
  started_ = true;
  return true;
}

bool Gamepads::HandleDevice(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In an added event `which` is a device index, but in a removed event it is an instance id.
      // The list therefore stores the instance id, which is what a removal can be matched against.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        Mahjong::WarningLog(fmt::format("Game controller {} not opened: {}", e.cdevice.which, SDL_GetError()));
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      for (const Open& o : open_)
        if (o.instance == id) {
          // SDL counts the opens of one device, so this close undoes only the open above and the
          // stored handle stays valid.
          SDL_GameControllerClose(c);  // announced twice (plugged in before the start)
          return true;
        }
      open_.push_back({id, c});
      const char* name = SDL_GameControllerName(c);
      Mahjong::DebugLog(fmt::format("Game controller: {}", name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // The predicate closes the handle as it selects the entry; a device that was never opened
      // matches nothing.
      std::erase_if(open_, [&](const Open& o) {
        if (o.instance != e.cdevice.which) return false;
        SDL_GameControllerClose(o.controller);
        return true;
      });
      return true;
    default: return false;
  }
}

}  // namespace Platform
