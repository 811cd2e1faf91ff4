/*
 * Checks that controller buttons and held keys reach the game as Key states of a bare Input, with
 * no engine running. Events go in through Feed, and BeginFrame then turns them into the down and
 * held states, so each key check follows a BeginFrame. The events are either built by hand or
 * polled from SDL, where a virtual controller takes the place of a real device.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <tuple>

#include "platform/Gamepad.h"
#include "platform/Input.h"

using namespace Platform;

namespace {

// Leaves cbutton.state at zero even for a press, so Input has to tell press from release by the
// event type.
SDL_Event ButtonEvent(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

void Feed(Input& in, const SDL_Event& e) { in.HandleEvent(e, 540, 960, 1); }

TEST(Gamepad, ButtonsArriveAsTheKeysOfTheSameActions) {
  const std::pair<int, Key> table[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
      {SDL_CONTROLLER_BUTTON_A, Key::Return},
      {SDL_CONTROLLER_BUTTON_B, Key::Escape},
      {SDL_CONTROLLER_BUTTON_X, Key::H},
      {SDL_CONTROLLER_BUTTON_Y, Key::U},
      {SDL_CONTROLLER_BUTTON_START, Key::P},
      {SDL_CONTROLLER_BUTTON_BACK, Key::F},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::S},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Tab},
  };
  Input in;
  for (auto [button, key] : table) {
    Feed(in, ButtonEvent(button, true));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(key)) << "button " << button;
    EXPECT_TRUE(in.AnyKeyDown());
    Feed(in, ButtonEvent(button, false));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(key)) << "button " << button;
  }
  // A button the game leaves alone is no key at all.
  Feed(in, ButtonEvent(SDL_CONTROLLER_BUTTON_GUIDE, true));
  in.BeginFrame();
  EXPECT_FALSE(in.AnyKeyDown());
}

// A virtual controller through SDL's own joystick layer: plugged in, pressed and pulled out.
TEST(Gamepad, AVirtualControllerIsOpenedReadAndClosed) {
  Input in;
  if (!in.EnableGamepads()) GTEST_SKIP() << "SDL's controller subsystem does not start here";
  // Claims every controller axis and button and no hats; the result is a device index, negative on
  // failure.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  const auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Feed(in, e);
    in.BeginFrame();
  };
  // The first pump delivers the device-added event on which Input opens the controller.
  // SDL_JoystickFromInstanceID below finds only opened joysticks, so it depends on this.
  pump();
  EXPECT_EQ(in.Controllers().OpenCount(), 1);
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joy, nullptr);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
  pump();
  EXPECT_TRUE(in.GetKeyDown(Key::Return));
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0), 0);
  pump();
  pump();
  EXPECT_FALSE(in.GetKey(Key::Return));
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(in.Controllers().OpenCount(), 0);
}

// Held arrows keep stepping through the system's key repeat; other keys do not.
TEST(KeyRepeat, HeldArrowsKeepSteppingOtherKeysDoNot) {
  for (auto [code, key, repeats] :
       {std::tuple{SDL_SCANCODE_RIGHT, Key::Right, true}, std::tuple{SDL_SCANCODE_H, Key::H, false}}) {
    Input in;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    Feed(in, e);
    in.BeginFrame();
    // A second frame without an event ends the down state while the key stays held, so a later
    // GetKeyDown can only come from the repeat.
    in.BeginFrame();
    ASSERT_FALSE(in.GetKeyDown(key));
    e.key.repeat = 1;
    Feed(in, e);
    in.BeginFrame();
    EXPECT_EQ(in.GetKeyDown(key), repeats) << static_cast<int>(key);
    EXPECT_TRUE(in.GetKey(key));
  }
}

}  // namespace
