/*
 * Works through a queue of maps, one per frame, and saves the board as PNG files. A TakeScreenShot
 * call fills the queue; then BeforeFrame lays the current map on a transparent backdrop and
 * AfterFrame captures it and moves on. Both must surround the drawing of the same frame. Stop ends
 * a run, finished or failed, and gives the board its backdrop back.
 */
#include "ScreenshotTool.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstring>

#include "EditorScene.h"
#include "base/Log.h"
#include "creator/LevelCreator.h"
#include "creator/ThumbnailDrawer.h"
#include "data/GameConfig.h"
#include "platform/Camera.h"

namespace Mahjong {
namespace {
// A face key that names no picture: the face is drawn empty.
constexpr int NoFace = -1;
}  // namespace

void ScreenshotTool::TakeScreenShot(const std::filesystem::path& folder) {
  folder_ = folder;
  queue_.clear();
  next_ = 0;
  error.clear();
  status.clear();
  written_ = 0;
  try {
    GameConfigValues::EnsureLoaded();
  } catch (const std::exception& e) {
    error = e.what();
    return;
  }
  // Packs and maps count from 1, so entry 0 is skipped: sizes {0, 2, 1} queue 1/1, 1/2 and 2/1.
  for (int i = 1; i < static_cast<int>(GameConfigValues::MapInPack.size()); ++i)
    for (int j = 1; j <= GameConfigValues::MapInPack[static_cast<size_t>(i)]; ++j) queue_.push_back({i, j, true});
}

void ScreenshotTool::TakeScreenShotManual1() {
  folder_.clear();
  queue_ = {{1, 1, true}};
  next_ = 0;
  laid_ = false;
  written_ = 0;
  error.clear();
  status.clear();
}

void ScreenshotTool::TakeScreenShotManual2(const std::filesystem::path& folder) {
  folder_ = folder;
  // With load false the board is pictured as it stands, and the file is named as map 1 of pack 1.
  queue_ = {{1, 1, false}};
  next_ = 0;
  laid_ = false;
  written_ = 0;
  error.clear();
  status.clear();
}

void ScreenshotTool::BeforeFrame(LevelCreator& creator, EditorScene& scene) {
  if (!Running()) return;
  const Shot& shot = queue_[next_];
  if (shot.load) {
    try {
      creator.LoadDataFromFileScreenshot(shot.pack, shot.map, false);
    } catch (const std::exception& e) {
      error = e.what();
      Stop(scene);
      return;
    }
    creator.DeleteTilesFace(NoFace);
    scene.Frame(creator);
  }
  // Saved once per run: by the second shot the camera already has the transparent colour, and Stop
  // would restore that instead.
  if (!backdropSaved_) {
    backdrop_ = scene.Camera().BackgroundColor();
    backdropSaved_ = true;
  }
  scene.SetBackground({0, 0, 0, 0});
  laid_ = true;
}

void ScreenshotTool::AfterFrame(EditorScene& scene) {
  if (!Running() || !laid_) return;
  const Shot& shot = queue_[next_];
  if (folder_.empty()) {  // the manual first step only lays the map
    ++next_;
    Stop(scene);
    return;
  }
  try {
    Platform::SurfacePtr frame = scene.Capture();
    if (!frame) throw std::runtime_error("the board's frame cannot be read");
    Image image(frame->w, frame->h);
    // Copied row by row because a surface's pitch may exceed its width times 4 bytes.
    for (int y = 0; y < frame->h; ++y)
      std::memcpy(image.At(0, y), static_cast<const uint8_t*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch,
                  static_cast<size_t>(frame->w) * 4);
    const auto dir = folder_ / fmt::format("{}x{}", frame->w, frame->h) / std::to_string(shot.pack);
    std::filesystem::create_directories(dir);
    WritePng(image, dir / fmt::format("{}.png", shot.map));
    ++written_;
  } catch (const std::exception& e) {
    error = e.what();
    Stop(scene);
    return;
  }
  ++next_;
  if (!Running()) Stop(scene);
}

void ScreenshotTool::Stop(EditorScene& scene) {
  // Moving to the queue's end drops the shots still waiting after a failure.
  next_ = queue_.size();
  laid_ = false;
  if (backdropSaved_) scene.SetBackground(backdrop_);
  backdropSaved_ = false;
  if (error.empty()) {
    DebugLog("Done");
    status = fmt::format("Done: {} pictures", written_);
  }
}

}  // namespace Mahjong
