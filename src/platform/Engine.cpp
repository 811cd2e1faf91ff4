#include "platform/Engine.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cassert>
#include <stdexcept>
#include <vector>

#include "base/Log.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Fonts.h"
#include "platform/UiSystem.h"

namespace Platform {
namespace {
Engine* current = nullptr;

// SDL's own messages join the program's log, so one sink sees every line.
void ToProgramLog(void*, int, SDL_LogPriority priority, const char* message) {
  if (priority >= SDL_LOG_PRIORITY_ERROR)
    Mahjong::ErrorLog(message);
  else if (priority == SDL_LOG_PRIORITY_WARN)
    Mahjong::WarningLog(message);
  else
    Mahjong::DebugLog(message);
}

// The window as asked for, fitted to today's displays: one remembered on a screen that is gone,
// or larger than the desktop, would open out of sight.
void FitToDisplays(EngineConfig& c) {
  std::vector<DesktopRect> usable;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i)
    if (SDL_Rect r; SDL_GetDisplayUsableBounds(i, &r) == 0) usable.push_back({r.x, r.y, r.w, r.h});
  WindowPlacement asked;
  asked.width = c.width, asked.height = c.height, asked.x = c.x, asked.y = c.y;
  const WindowPlacement fitted = asked.FitInto(usable);
  if (fitted.width == c.width && fitted.height == c.height && fitted.x == c.x && fitted.y == c.y) return;
  const auto describe = [](const WindowPlacement& p) {
    return p.x && p.y ? fmt::format("{}x{} at {},{}", p.width, p.height, *p.x, *p.y)
                      : fmt::format("{}x{} centred", p.width, p.height);
  };
  Mahjong::DebugLog(
      fmt::format("Window: {} does not fit on the displays; it opens as {}", describe(asked), describe(fitted)));
  c.width = fitted.width, c.height = fitted.height, c.x = fitted.x, c.y = fitted.y;
}
}  // namespace

Engine& Engine::Current() {
  assert(current && "no Engine is alive");
  return *current;
}

Engine* Engine::TryCurrent() { return current; }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  assert(!current && "only one Engine may live at a time");
  SDL_LogSetOutputFunction(ToProgramLog, nullptr);
  if (config_.backend == Backend::Window) {
    // Touch and mouse each report for themselves; no synthesised duplicates.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    sdlVideo_ = true;
    FitToDisplays(config_);
  }
  try {
    graphics_ =
        std::make_unique<Graphics>(config_.backend, config_.width, config_.height, config_.title, config_.vsync);
    if (SDL_Window* w = graphics_->Window()) {
      if (config_.x && config_.y) SDL_SetWindowPosition(w, *config_.x, *config_.y);
      NoteWindowed();
      if (config_.fullscreen) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
      graphics_->Resized();
    }
  } catch (...) {
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  current = this;
  lastW_ = graphics_->Width(), lastH_ = graphics_->Height();
  audio_ = std::make_unique<Audio>(config_.audio);
  fonts_ = std::make_unique<Fonts>();
  assets_ = std::make_unique<Assets>(*graphics_, *audio_);
  ui_ = std::make_unique<UiSystem>(*this);
  scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  // Objects first (their OnDestroy may still use every service), then what they left running.
  scene_->Clear();
  tweens_.KillAll();
  scene_.reset();
  ui_.reset();
  assets_.reset();
  fonts_.reset();
  audio_.reset();
  graphics_.reset();
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  current = nullptr;
}

void Engine::NoteWindowed() {
  SDL_Window* w = graphics_->Window();
  if (!w || Fullscreen() || (SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
  int x = 0, y = 0;
  SDL_GetWindowSize(w, &windowed_.width, &windowed_.height);
  SDL_GetWindowPosition(w, &x, &y);
  windowed_.x = x, windowed_.y = y;
}

WindowPlacement Engine::Placement() const {
  if (!graphics_->Window()) {
    WindowPlacement p;
    p.width = ScreenWidth(), p.height = ScreenHeight();
    return p;
  }
  WindowPlacement p = windowed_;
  p.fullscreen = Fullscreen();
  return p;
}

bool Engine::Fullscreen() const {
  SDL_Window* w = graphics_->Window();
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Engine::SetFullscreen(bool on) {
  SDL_Window* w = graphics_->Window();
  if (!w || on == Fullscreen()) return;
  if (on) NoteWindowed();
  if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Mahjong::WarningLog(std::string("Fullscreen: ") + SDL_GetError());
  graphics_->Resized();
  graphics_->Invalidate();
}

Rect Engine::SafeArea() const {
  if (hasSafeArea_) return safeArea_;
  return {0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

float Engine::Dpi() const {
  float ddpi = 0;
  if (graphics_->Window() &&
      SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(graphics_->Window()), &ddpi, nullptr, nullptr) == 0)
    return ddpi * graphics_->PixelRatio();
  return 160.f * graphics_->PixelRatio();
}

void Engine::PumpEvents() {
  if (!sdlVideo_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    // The window's own key, whatever screen is shown.
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
      SetFullscreen(!Fullscreen());
    if (e.type == SDL_WINDOWEVENT) switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          graphics_->Resized();
          graphics_->Invalidate();
          NoteWindowed();
          break;
        case SDL_WINDOWEVENT_MOVED: NoteWindowed(); break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          hidden_ = false;
          graphics_->Invalidate();
          break;
        case SDL_WINDOWEVENT_EXPOSED: graphics_->Invalidate(); break;
        default: break;
      }
    input_.HandleEvent(e, graphics_->Width(), graphics_->Height(), graphics_->PixelRatio());
    lifecycle_.HandleEvent(e);
  }
}

void Engine::Resize(int width, int height) {
  graphics_->Resize(width, height);
  CheckResized();
}

void Engine::CheckResized() {
  if (graphics_->Width() == lastW_ && graphics_->Height() == lastH_) return;
  lastW_ = graphics_->Width(), lastH_ = graphics_->Height();
  batch_.Invalidate();
  onResized.Raise(lastW_, lastH_);
}

void Engine::PaceFrame(std::uint64_t frameStart, double frequency) const {
  if (!config_.vsync) {
    SDL_Delay(1);
    return;
  }
  // Not every renderer that says it waits for the display does (the software one): a frame that
  // came back early sleeps what is left of its time, less a margin so that one whose present
  // did wait does not miss the next refresh.
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
  const double left = config_.frameTime - spent - 0.002;
  if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
}

void Engine::Run() {
  quit_ = false;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!quit_) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - last) / freq;
    last = now;
    // A long stall (a dragged window, a breakpoint) must not make the game jump.
    Frame(static_cast<float>(std::min(real, 0.1)), real);
    // Nothing shown changed: no present waits for the display, so the loop waits for an event
    // instead, a frame's time at first and longer once the screen has been still for a while
    // (what moves again then starts at most that late). A hidden window only keeps time.
    stillFrames_ = graphics_->LastFramePresented() && !hidden_ ? 0 : stillFrames_ + 1;
    if (hidden_)
      SDL_WaitEventTimeout(nullptr, kHiddenWaitMs);
    else if (stillFrames_ > kStillFramesBeforeLongWait)
      SDL_WaitEventTimeout(nullptr, kStillWaitMs);
    else if (stillFrames_ > 0)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(config_.frameTime * 1000));
    else
      PaceFrame(now, freq);
  }
}

void Engine::Step() { Step(config_.frameTime); }

void Engine::Step(float dt) { Frame(dt, dt); }

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::StepSeconds(float seconds) {
  const double end = time_.time + seconds - 1e-6;
  while (time_.time < end) Step();
}

void Engine::Frame(float dt, double realDt) {
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtime += realDt;
  ++time_.frameCount;

  // Controllers are looked for from the second frame on: the scan of the input devices is no
  // part of the launch. Those already plugged in are announced by this frame's events.
  if (sdlVideo_ && !gamepadsStarted_ && time_.frameCount > 1) {
    gamepadsStarted_ = true;
    input_.EnableGamepads();
  }
  PumpEvents();
  CheckResized();
  assets_->FinishDecodes();
  input_.BeginFrame();
  lifecycle_.BeginFrame();
  ui_->Layout();
  ui_->ProcessInput();
  scene_->StartAndUpdate();
  routines_.Tick(time_.time);
  tweens_.Tick(time_.deltaTime);
  scene_->LateUpdate();
  scene_->FlushDestroyed();
  Render();
}

void Engine::Render() {
  ui_->Layout();
  if (graphics_->Mode() == Backend::Null) return;
  if (hidden_) {
    graphics_->SkipFrame();
    return;
  }
  const Camera* cam = scene_->MainCamera();
  graphics_->BeginFrame(cam ? cam->BackgroundColor() : Color::Black());
  if (cam && cam->IsActiveAndEnabled())
    batch_.Draw(*scene_, *graphics_, *cam);
  else
    batch_.Invalidate();
  ui_->Draw(*graphics_);
  graphics_->EndFrame();
}

}  // namespace Platform
