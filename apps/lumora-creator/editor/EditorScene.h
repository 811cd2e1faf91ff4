#pragma once
// The game's side of the designer's window: a headless engine the size of a phone screen whose
// scene draws the editing board with the game's own tile views and camera, and the game
// controller that plays the manual test. The window shows its frames as a picture and hands it
// pointer and key input in board pixels.

#include <memory>

#include "board/PoolController.h"
#include "data/UserData.h"
#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/Math.h"

namespace Platform {
class Camera;
class Transform;
class GameObject;
}  // namespace Platform

namespace Mahjong {

class CrvPrefabPool;
class GameController;
class LevelCreator;
class TutorialManager;
struct Vec3;

class EditorScene {
 public:
  // The phone's 9:16 at the height of the designer's 1280 x 800 window, so the board's picture is
  // shown as drawn, without scaling.
  static constexpr int BoardWidth = 450;
  static constexpr int BoardHeight = 800;
  static constexpr float CameraStep = 1.0f;  // world units per arrow key press
  static constexpr float ZoomStep = 0.7f;    // orthographic size per wheel step

  // Starts the engine (headless) and builds the scene. Throws std::runtime_error when the
  // engine cannot start.
  EditorScene();
  ~EditorScene();
  EditorScene(const EditorScene&) = delete;
  EditorScene& operator=(const EditorScene&) = delete;

  // Makes the game's view of a tile in this scene: for the tile pools that draw here.
  TileViewFactory ViewFactory() const;
  Platform::Engine& Engine() { return *engine_; }
  Platform::Camera& Camera() { return *camera_; }
  GameController& Controller() { return *controller_; }

  // Frames the camera on the creator's tiles as the game frames a level (nothing without tiles)
  // and picks the tile pictures' atlas level for that size; true when the level changed.
  bool Frame(const LevelCreator& creator);
  void MoveCamera(float dx, float dy);
  // Wheel steps away from the user zoom in.
  void Zoom(float steps);
  // The world point under a board pixel (y up).
  Vec3 ToWorld(Platform::Vec2 boardPixel) const;
  // One frame of dt seconds; the frame's picture is then in Capture().
  void Step(float dt);
  // A copy of the last frame (RGBA32, top row first).
  Platform::SurfacePtr Capture() { return engine_->graphics().Capture(); }
  // The last frame into rows of pitch bytes as premultiplied ARGB8888, unconverted: what the
  // window shows every frame (the board's backdrop is opaque).
  bool CopyPicture(void* pixels, int pitch) { return engine_->graphics().CopyPixels(pixels, pitch); }
  // The camera's background (transparent for screenshots without a backdrop).
  void SetBackground(Platform::Color color);

 private:
  std::unique_ptr<Platform::Engine> engine_;
  Platform::Transform* boardRoot_ = nullptr;
  General::UserData user_;  // what the tutorials read; never saved here
  TutorialManager* tutorials_ = nullptr;
  Platform::Camera* camera_ = nullptr;
  CrvPrefabPool* fxPool_ = nullptr;
  GameController* controller_ = nullptr;
};

}  // namespace Mahjong
