#pragma once
// The frame loop and the owner of every engine service. One Engine lives at a time; it is the
// named singleton Engine::Current() from construction to destruction.
//
// A frame (Step): time advances; input is applied; the UI handles pointers (buttons, scrolling);
// components Start and Update; routines resume; tweens advance; components LateUpdate; destroyed
// objects go (the frame's one destroy point); the world is drawn through the main camera, then the
// canvases; the frame is presented (window) or kept for screenshots (headless).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/AppLifecycle.h"
#include "platform/Event.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/SpriteBatch.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/WindowPlacement.h"

namespace Platform {

class Audio;
class Assets;
class Fonts;
class UiSystem;

struct EngineConfig {
  // Window: an SDL window. Headless: no window, pixels drawn into memory by the software renderer.
  // Null: nothing drawn at all (fastest; screenshots fail).
  Backend backend = Backend::Window;
  int width = 540, height = 960;  // window points, or pixels when headless
  std::string title = "Lumora";
  float frameTime = 1.f / 60.f;  // the fixed frame time of Step() and of headless runs
  bool audio = true;             // false: no audio device is opened (every player stays silent)
  bool vsync = true;
  // Window: where it opens (unset: centred) and whether it fills the screen (F11 toggles it).
  std::optional<int> x, y;
  bool fullscreen = false;
};

class Engine {
 public:
  // Throws std::runtime_error when SDL or the window cannot be started.
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; asserts there is one.
  static Engine& Current();
  static Engine* TryCurrent();

  const EngineConfig& Config() const { return config_; }
  Scene& scene() { return *scene_; }
  Input& input() { return input_; }
  // In front or in the background (window focus and minimising).
  AppLifecycle& lifecycle() { return lifecycle_; }
  const Time& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale; }
  TweenManager& tweens() { return tweens_; }
  RoutineRunner& routines() { return routines_; }
  Graphics& graphics() { return *graphics_; }
  Audio& audio() { return *audio_; }
  Assets& assets() { return *assets_; }
  Fonts& fonts() { return *fonts_; }
  UiSystem& ui() { return *ui_; }
  SpriteBatch& spriteBatch() { return batch_; }

  // Runs frames until Quit() or the window closes, with the measured frame time (at most 0.1 s).
  // Frames that show nothing new are not presented, and the loop then sleeps until an event
  // comes or a while passes; a minimised window is not drawn at all.
  void Run();
  // One frame of the fixed frame time (or of dt seconds).
  void Step();
  void Step(float dt);
  void StepFrames(int frames);
  // Steps whole frames until at least `seconds` of game time have passed.
  void StepSeconds(float seconds);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  // Window: its size and place as the player left them (the size it had before it filled the
  // screen, when it does), for the next start. Elsewhere: the frame size.
  WindowPlacement Placement() const;
  void SetFullscreen(bool on);
  bool Fullscreen() const;

  // Headless and null: a new frame size at once. Window: asks the window for that size (the
  // window manager may answer with another). onResized is raised either way once the size changed.
  void Resize(int width, int height);
  // Raised with the new drawing size in pixels, inside the frame that saw the change (before the
  // UI is laid out), so layouts and the board's framing follow the resize itself.
  Event<int, int> onResized;

  int ScreenWidth() const { return graphics_->Width(); }
  int ScreenHeight() const { return graphics_->Height(); }
  // The screen area free of notches and rounded corners, in pixels (y up); the whole screen
  // unless set (desktop SDL reports none).
  Rect SafeArea() const;
  void SetSafeArea(const Rect& area) { safeArea_ = area, hasSafeArea_ = true; }
  float Dpi() const;

  // Writes the last frame (headless) or the next one (window) to a PNG file.
  bool SaveScreenshot(const std::string& path) { return graphics_->SaveScreenshot(path); }

 private:
  void PumpEvents();
  void CheckResized();
  void PaceFrame(std::uint64_t frameStart, double frequency) const;
  void Frame(float dt, double realDt);
  void Render();

  EngineConfig config_;
  Time time_;
  Input input_;
  AppLifecycle lifecycle_;
  TweenManager tweens_;
  RoutineRunner routines_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Scene> scene_;
  SpriteBatch batch_;
  Rect safeArea_{};
  bool hasSafeArea_ = false;
  bool quit_ = false;
  bool sdlVideo_ = false;
  bool gamepadsStarted_ = false;
  bool hidden_ = false;  // the window is minimised or hidden: nothing is drawn
  int stillFrames_ = 0;  // frames in a row that showed nothing new
  static constexpr int kStillFramesBeforeLongWait = 4;
  static constexpr int kStillWaitMs = 100, kHiddenWaitMs = 250;
  int lastW_ = 0, lastH_ = 0;
  WindowPlacement windowed_;  // the window's place and size while it does not fill the screen
  void NoteWindowed();
};

}  // namespace Platform
