#pragma once
// Touches, keys and typed text of the current frame. The mouse's left button is a touch like a
// finger; real touch events are touches too. Events (from SDL or injected by tests) gather between
// frames and are applied at the frame's start, so every phase is seen for one whole frame: a press
// and release within one frame shows Began in this frame and Ended in the next.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

union SDL_Event;

namespace Platform {

// Keys by their place on the keyboard (a US layout names them), whatever the layout types.
// clang-format off
enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Return, KeypadEnter, Escape, Backspace, Tab, Space, Delete, Insert,
  Left, Right, Up, Down, Home, End, PageUp, PageDown,
  Minus, Equals, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Back,  // the device's back button (Android)
  Count
};
// clang-format on

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // the lowest id free when it began; the mouse is usually 0
  Vec2 position{};   // screen pixels, y up
  Vec2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

class Gamepads;

// The key a keyboard event (SDL_KEYDOWN or SDL_KEYUP) names; Key::Unknown for one Key does not name.
Key KeyOf(const SDL_Event& e);

class Input {
 public:
  Input();
  ~Input();

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order they began. Careful: valid for this frame only.
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  const Touch* FindTouch(int fingerId) const;

  bool GetKey(Key key) const { return down_[Index(key)]; }
  // Went down this frame; the arrows and Tab also at each of the system's key repeats.
  bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(Key key) const { return released_[Index(key)]; }
  // Some key went down this frame / some key is held.
  bool AnyKeyDown() const { return std::find(pressed_.begin(), pressed_.end(), true) != pressed_.end(); }
  bool AnyKey() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }
  // The device's back button (Escape, or the Android back key) went down this frame.
  bool BackKeyDown() const { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }
  // Last known pointer position (mouse or first touch).
  Vec2 MousePosition() const { return mouse_; }
  // Wheel steps this frame, positive away from the user.
  float MouseWheel() const { return wheel_; }
  // UTF-8 text typed this frame.
  const std::string& TextTyped() const { return text_; }

  // The two keyboard focuses share the arrows and Return. The board claims the arrows in each
  // frame it plays (the UI's button focus then leaves them alone); the button focus says when its
  // ring shows (Return then presses the button, not the board's tile).
  void ClaimArrows() { arrowsClaimed_ = true; }
  bool ArrowsClaimed() const { return arrowsClaimed_; }
  void SetButtonFocusShown(bool shown) { buttonFocusShown_ = shown; }
  bool ButtonFocusShown() const { return buttonFocusShown_; }

  // Synthetic input for headless runs and tests; applied at the next frame's start.
  void InjectTouchDown(int fingerId, Vec2 screen);
  void InjectTouchMove(int fingerId, Vec2 screen);
  void InjectTouchUp(int fingerId, Vec2 screen);
  // Down now, up one frame later.
  void InjectTap(Vec2 screen, int fingerId = 0);
  void InjectKey(Key key, bool down);
  void InjectText(const std::string& utf8);
  void InjectWheel(float steps);

  // Engine side. screenHeight turns SDL's y-down positions into y-up ones; pixelRatio maps window
  // points to drawing pixels. Keys that Key does not name are dropped.
  // Game controller buttons arrive as the keys they stand for (platform/Gamepad.h).
  void HandleEvent(const SDL_Event& e, int screenWidth, int screenHeight, float pixelRatio);
  void BeginFrame();
  // Starts reading game controllers (window runs); false, logged, when SDL cannot.
  bool EnableGamepads();
  const Gamepads& Controllers() const { return *gamepads_; }

 private:
  enum class Kind : std::uint8_t { Down, Move, Up, Key, KeyRepeat, KeyUp, Text, Wheel };
  struct Raw {
    Kind kind;
    std::int64_t source = 0;  // SDL finger id, or our id for injected and mouse touches
    int wantedId = -1;        // injected touches keep their finger id when it is free
    Vec2 pos{};
    Key key = Key::Unknown;
    float wheel = 0;
    std::string text;
  };
  struct Live {
    std::int64_t source;
    Touch touch;
    bool began;
  };
  static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static Raw Pointer(Kind kind, std::int64_t source, int wantedId, Vec2 pos);
  int FreeId() const;
  Live* FindLive(std::int64_t source);

  std::vector<Raw> queue_, later_;
  std::vector<Live> live_;
  std::vector<Touch> touches_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> down_{}, pressed_{}, released_{};
  std::vector<Key> keyDeferred_;
  Vec2 mouse_{};
  float wheel_ = 0;
  std::string text_;
  std::unique_ptr<Gamepads> gamepads_;
  bool arrowsClaimed_ = false, buttonFocusShown_ = false;
};

}  // namespace Platform
