#pragma once
// The designer's desktop window: an SDL2 window and renderer with Dear ImGui on it, the board's
// frames (drawn by the screen's headless game scene) on the left at the phone's aspect, the
// panels on the right. Mouse and keys over the board go to the screen in board pixels; ImGui
// keeps what it takes (text fields, popups).

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "LevelCreatorScreen.h"
#include "LogBatch.h"

namespace Mahjong {

class EditorWindow {
 public:
  static constexpr int Width = 1280;
  static constexpr int Height = 800;

  struct Options {
    bool softwareRenderer = false;  // no GPU (scripted sessions, virtual displays)
    bool vsync = true;
    bool batchLog = false;  // the log goes to stderr once a frame (LogBatch) while the window lives
    LevelCreatorScreen::Options screen;
  };

  // Throws std::runtime_error when SDL, the window or the renderer cannot start.
  explicit EditorWindow(Options options);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Frames at the display's pace until the window is closed (a running job is stopped and
  // waited for first).
  void Run();
  // One frame of dt seconds: events, panels, board, present. False once closing was asked.
  bool Frame(float dt);
  // Writes the next presented frame to a PNG file (read back before it is presented).
  void SaveScreenshot(const std::filesystem::path& path) { pendingShot_ = path; }
  // Why the last screenshot failed; empty when it was written.
  const std::string& ShotError() const { return shotError_; }

  LevelCreatorScreen& Screen() { return *screen_; }
  SDL_Window* Window() const { return window_; }
  // The board's place in the window (pixels, y down).
  SDL_Rect BoardRect() const;

 private:
  void HandleEvent(const SDL_Event& e, BoardInput& input);
  void UploadBoard();
  // Draws ImGui's frame. While it stays right of the board (no popup over it) it is drawn into a
  // picture kept between frames and redrawn only when its draw lists change: the software
  // renderer spends more on ImGui's triangles than on the whole board.
  void DrawPanels(int boardWidth, int w, int h);
  Platform::Vec2 ToBoard(int x, int y) const;
  void WriteShot();
  void Close();

  std::unique_ptr<LogBatch> log_;  // first: the last to go, after everything that logs
  bool sdl_ = false;               // SDL's video is started (and ours to stop)
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* board_ = nullptr;
  SDL_Texture* panels_ = nullptr;
  int panelsW_ = 0, panelsH_ = 0;
  uint64_t panelsHash_ = 0;
  bool imgui_ = false;
  std::unique_ptr<LevelCreatorScreen> screen_;
  bool quit_ = false;
  bool leftDown_ = false;
  bool alt_ = false, ctrl_ = false, shift_ = false;
  std::optional<Platform::Vec2> pointer_;  // window pixels, y down
  std::filesystem::path pendingShot_;
  std::string shotError_;
};

}  // namespace Mahjong
