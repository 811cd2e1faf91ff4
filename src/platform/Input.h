#pragma once
// Touches, keys and typed text of the current frame. The mouse's left button is a touch like a
// finger; real touch events are touches too. Events (from SDL or injected by tests) gather between
// frames and are applied at the frame's start, so every phase is seen for one whole frame: a press
// and release within one frame shows Began in this frame and Ended in the next.

#include <SDL_events.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // the lowest id free when it began; the mouse is usually 0
  Vec2 position{};   // screen pixels, y up
  Vec2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  Input();

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order they began. Careful: valid for this frame only.
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  const Touch* FindTouch(int fingerId) const;

  bool GetKey(SDL_Scancode key) const { return down_[key]; }
  bool GetKeyDown(SDL_Scancode key) const { return pressed_[key]; }
  bool GetKeyUp(SDL_Scancode key) const { return released_[key]; }
  // Some key went down this frame / some key is held.
  bool AnyKeyDown() const { return std::find(pressed_.begin(), pressed_.end(), true) != pressed_.end(); }
  bool AnyKey() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }
  // The device's back button (Escape, or the Android back key) went down this frame.
  bool BackKeyDown() const { return GetKeyDown(SDL_SCANCODE_ESCAPE) || GetKeyDown(SDL_SCANCODE_AC_BACK); }
  // Last known pointer position (mouse or first touch).
  Vec2 MousePosition() const { return mouse_; }
  // Wheel steps this frame, positive away from the user.
  float MouseWheel() const { return wheel_; }
  // UTF-8 text typed this frame.
  const std::string& TextTyped() const { return text_; }

  // Synthetic input for headless runs and tests; applied at the next frame's start.
  void InjectTouchDown(int fingerId, Vec2 screen);
  void InjectTouchMove(int fingerId, Vec2 screen);
  void InjectTouchUp(int fingerId, Vec2 screen);
  // Down now, up one frame later.
  void InjectTap(Vec2 screen, int fingerId = 0);
  void InjectKey(SDL_Scancode key, bool down);
  void InjectText(const std::string& utf8);
  void InjectWheel(float steps);

  // Engine side. screenHeight turns SDL's y-down positions into y-up ones; pixelRatio maps window
  // points to drawing pixels.
  void HandleEvent(const SDL_Event& e, int screenWidth, int screenHeight, float pixelRatio);
  void BeginFrame();

 private:
  enum class Kind : std::uint8_t { Down, Move, Up, Key, KeyUp, Text, Wheel };
  struct Raw {
    Kind kind;
    std::int64_t source = 0;  // SDL finger id, or our id for injected and mouse touches
    int wantedId = -1;        // injected touches keep their finger id when it is free
    Vec2 pos{};
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    float wheel = 0;
    std::string text;
  };
  struct Live {
    std::int64_t source;
    Touch touch;
    bool began;
  };
  static Raw Pointer(Kind kind, std::int64_t source, int wantedId, Vec2 pos);
  int FreeId() const;
  Live* FindLive(std::int64_t source);

  std::vector<Raw> queue_, later_;
  std::vector<Live> live_;
  std::vector<Touch> touches_;
  std::array<bool, SDL_NUM_SCANCODES> down_{}, pressed_{}, released_{};
  std::vector<SDL_Scancode> keyDeferred_;
  Vec2 mouse_{};
  float wheel_ = 0;
  std::string text_;
};

}  // namespace Platform
