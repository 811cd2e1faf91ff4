/*
 * Turns SDL events and injected input into state that holds for one frame. HandleEvent and the
 * Inject methods only append to queue_; BeginFrame then replays the queue in order and rebuilds
 * touches, keys, text and wheel, so an event counts from the next BeginFrame on. Mouse, fingers
 * and injected touches share one path and differ by their source number. A release that comes in
 * the same frame as its press waits in later_ or keyDeferred_ for the next frame, so code that
 * polls once a frame still sees a short tap.
 */
#include "platform/Input.h"

#include <SDL_events.h>
#include <SDL_scancode.h>

#include <algorithm>

#include "platform/Gamepad.h"

namespace Platform {
namespace {
// Sources must not collide: the mouse is -1, real fingers are masked to stay below 2^40, injected
// ones start there.
constexpr std::int64_t kMouseSource = -1;
constexpr std::int64_t kInjectedBase = std::int64_t{1} << 40;

// Works only while Key lists A to Z, Num1 to Num9 and F1 to F12 in unbroken runs, in SDL's order.
Key Offset(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

// Scancodes name a key's place on the keyboard, not the letter the user's layout prints there.
Key FromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Offset(Key::A, code - SDL_SCANCODE_A);
  // SDL counts the digits from 1 to 9, then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return Offset(Key::Num1, code - SDL_SCANCODE_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return Offset(Key::F1, code - SDL_SCANCODE_F1);
  switch (code) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    default: return Key::Unknown;
  }
}
}  // namespace

// A wantedId of -1 means that any free finger id will do.
Input::Raw Input::Pointer(Kind kind, std::int64_t source, int wantedId, Vec2 pos) {
  Raw r{kind, 0, -1, {}, Key::Unknown, 0, {}};
  r.source = source, r.wantedId = wantedId, r.pos = pos;
  return r;
}

Input::Input() : gamepads_(std::make_unique<Gamepads>()) {
  queue_.reserve(32);
  live_.reserve(8);
  touches_.reserve(8);
}

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Finished touches stay in live_ until the next BeginFrame but do not match here, so a source can
// go down again in the frame it was lifted, as a new entry.
Input::Live* Input::FindLive(std::int64_t source) {
  for (Live& l : live_)
    if (l.source == source && l.touch.phase != TouchPhase::Ended && l.touch.phase != TouchPhase::Canceled) return &l;
  return nullptr;
}

// Lowest id not in live_, finished touches included: with 0 and 2 taken it gives 1.
int Input::FreeId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const Live& l : live_) used |= l.touch.fingerId == id;
    if (!used) return id;
  }
}

void Input::InjectTouchDown(int fingerId, Vec2 screen) {
  queue_.push_back(Pointer(Kind::Down, kInjectedBase + fingerId, fingerId, screen));
}
void Input::InjectTouchMove(int fingerId, Vec2 screen) {
  queue_.push_back(Pointer(Kind::Move, kInjectedBase + fingerId, fingerId, screen));
}
void Input::InjectTouchUp(int fingerId, Vec2 screen) {
  queue_.push_back(Pointer(Kind::Up, kInjectedBase + fingerId, fingerId, screen));
}
// Both halves are queued at once, yet BeginFrame spreads them out: Began in one frame, Ended in
// the next.
void Input::InjectTap(Vec2 screen, int fingerId) {
  InjectTouchDown(fingerId, screen);
  InjectTouchUp(fingerId, screen);
}
void Input::InjectKey(Key key, bool down) {
  // Key values index the state arrays in BeginFrame, so those outside the range stop here.
  if (key == Key::Unknown || key >= Key::Count) return;
  Raw r{down ? Kind::Key : Kind::KeyUp, 0, -1, {}, Key::Unknown, 0, {}};
  r.key = key;
  queue_.push_back(std::move(r));
}
void Input::InjectText(const std::string& utf8) {
  Raw r{Kind::Text, 0, -1, {}, Key::Unknown, 0, {}};
  r.text = utf8;
  queue_.push_back(std::move(r));
}
void Input::InjectWheel(float steps) {
  Raw r{Kind::Wheel, 0, -1, {}, Key::Unknown, 0, {}};
  r.wheel = steps;
  queue_.push_back(std::move(r));
}

void Input::HandleEvent(const SDL_Event& e, int screenWidth, int screenHeight, float pixelRatio) {
  // Mouse positions come in window points with y down. At a height of 1600 pixels and a ratio of
  // 2, y = 100 becomes 1600 - 200 = 1400.
  const auto mousePos = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * pixelRatio,
                static_cast<float>(screenHeight) - static_cast<float>(y) * pixelRatio};
  };
  // Finger positions come as fractions of the window, so the pixel ratio plays no part: y = 0.25
  // of 1600 becomes 1200.
  const auto fingerPos = [&](float x, float y) {
    return Vec2{x * static_cast<float>(screenWidth), static_cast<float>(screenHeight) * (1 - y)};
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events; without this test one finger would count as two
      // pointers.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      queue_.push_back(Pointer(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, kMouseSource, -1,
                               mousePos(e.button.x, e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      queue_.push_back(Pointer(Kind::Move, kMouseSource, -1, mousePos(e.motion.x, e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Kind k = e.type == SDL_FINGERDOWN ? Kind::Down : e.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
      queue_.push_back(Pointer(k, static_cast<std::int64_t>(e.tfinger.fingerId) & (kInjectedBase - 1), -1,
                               fingerPos(e.tfinger.x, e.tfinger.y)));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(e);
      if (!e.key.repeat) {
        InjectKey(key, e.type == SDL_KEYDOWN);
      } else if (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down || key == Key::Tab) {
        // Held, the arrows and Tab keep stepping, as they do in every list.
        queue_.push_back({Kind::KeyRepeat, 0, -1, {}, key, 0, {}});
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      InjectKey(KeyForGamepadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: gamepads_->HandleDevice(e); break;
    case SDL_TEXTINPUT: InjectText(e.text.text); break;
    case SDL_MOUSEWHEEL:
      // With flipped (natural) scrolling SDL reports the opposite sign; negating it gives the same
      // direction on every setup.
      InjectWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      break;
    default: break;
  }
}

Key KeyOf(const SDL_Event& e) { return FromScancode(e.key.keysym.scancode); }

Input::~Input() = default;

bool Input::EnableGamepads() { return gamepads_->Start(); }

void Input::BeginFrame() {
  arrowsClaimed_ = false;
  pressed_.fill(false);
  released_.fill(false);
  text_.clear();
  wheel_ = 0;
  std::erase_if(
      live_, [](const Live& l) { return l.touch.phase == TouchPhase::Ended || l.touch.phase == TouchPhase::Canceled; });
  // Began and Moved last one frame. This must run before the events, so that a release held back
  // finds its touch no longer Began and can end it.
  for (Live& l : live_) {
    l.touch.phase = TouchPhase::Stationary;
    l.touch.deltaPosition = {};
  }
  // Releases held back from the last frame come first.
  std::vector<Raw> events;
  // The swap leaves later_ empty, so releases put off during this pass wait for the next frame.
  events.swap(later_);
  for (Raw& r : queue_) events.push_back(std::move(r));
  queue_.clear();
  std::vector<Key> keyUps;
  keyUps.swap(keyDeferred_);
  // Put-off key releases go before the new events, so a fresh press of the same key finds it up
  // and counts as a press.
  for (Key k : keyUps) down_[Index(k)] = false, released_[Index(k)] = true;

  for (Raw& r : events) {
    switch (r.kind) {
      case Kind::Down: {
        if (FindLive(r.source)) break;
        int id = FreeId();
        if (r.wantedId >= 0) {
          bool used = false;
          for (const Live& l : live_) used |= l.touch.fingerId == r.wantedId;
          if (!used) id = r.wantedId;
        }
        live_.push_back({r.source, Touch{id, r.pos, {}, TouchPhase::Began}, true});
        mouse_ = r.pos;
        break;
      }
      case Kind::Move: {
        Live* l = FindLive(r.source);
        if (!l) {
          // The mouse hovers with no button held, so its position follows even without a live
          // touch.
          if (r.source == kMouseSource) mouse_ = r.pos;
          break;
        }
        // Deltas add up over the frame: moves of 3 and then 4 pixels give 7.
        l->touch.deltaPosition = l->touch.deltaPosition + (r.pos - l->touch.position);
        l->touch.position = r.pos;
        // A touch that moves in its first frame stays Began, or its start would go unseen.
        if (l->touch.phase != TouchPhase::Began) l->touch.phase = TouchPhase::Moved;
        mouse_ = r.pos;
        break;
      }
      case Kind::Up: {
        Live* l = FindLive(r.source);
        if (!l) break;
        if (l->touch.phase == TouchPhase::Began) {
          later_.push_back(std::move(r));  // let the Began phase be seen first
          break;
        }
        l->touch.deltaPosition = l->touch.deltaPosition + (r.pos - l->touch.position);
        l->touch.position = r.pos;
        l->touch.phase = TouchPhase::Ended;
        break;
      }
      case Kind::Key:
        if (!down_[Index(r.key)]) down_[Index(r.key)] = true, pressed_[Index(r.key)] = true;
        break;
      case Kind::KeyRepeat:
        // A repeat shows as another press with no release between, and only while the key is held.
        if (down_[Index(r.key)]) pressed_[Index(r.key)] = true;
        break;
      case Kind::KeyUp:
        // Clearing down_ now would hide the key from code that asks whether it is held, so the
        // release moves to the next frame.
        if (pressed_[Index(r.key)])
          keyDeferred_.push_back(r.key);
        else if (down_[Index(r.key)])
          down_[Index(r.key)] = false, released_[Index(r.key)] = true;
        break;
      case Kind::Text: text_ += r.text; break;
      case Kind::Wheel: wheel_ += r.wheel; break;
    }
  }
  // The list is rebuilt here, so a pointer from FindTouch holds only until the next BeginFrame.
  touches_.clear();
  for (const Live& l : live_) touches_.push_back(l.touch);
}

}  // namespace Platform
