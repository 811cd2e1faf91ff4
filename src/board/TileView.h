#pragma once
// What a tile asks of its picture. The window layer implements it; the rules core only calls
// it, and a tile without a view (trial games, tools, tests) skips every request.

#include <string_view>

#include "board/Types.h"
#include "board/Utils.h"

namespace Mahjong {

class ITileView {
 public:
  virtual ~ITileView() = default;

  // The tile's scene object (its root transform).
  virtual void SetActive(bool active) = 0;
  virtual void SetRootScale(float x, float y, float z) = 0;
  virtual void SetRootPosition(const Vec3& position) = 0;
  virtual Vec3 GetRootPosition() const = 0;
  // World position of the tile's picture (root plus layer offset), for hit tests.
  virtual Vec3 GetPicturePosition() const = 0;

  // The picture and its effects.
  virtual void Setup(const Vec3& layerOffset) = 0;
  virtual void Refresh(int type, ObjectiveType objective, BlockerType blocker, PowerupType powerup) = 0;
  virtual void SetupForMatching() = 0;
  virtual void Select(ObjectiveType objective) = 0;
  virtual void Deselect(ObjectiveType objective) = 0;
  virtual void ToggleBlockView(bool isBlock) = 0;
  virtual void ShowAsRef(bool active) = 0;
  virtual void ToggleView(bool show) = 0;
  virtual void ConvertTo(PowerupType powerup) = 0;
  virtual void Flip(bool isUp, bool hasAnim) = 0;
  virtual void ShowHiddenTile() = 0;
  virtual void BrokeFrozen() = 0;
  virtual void Unwrap(BlockerType blocker, Direction side, bool hasAnim) = 0;
  virtual void DeleteFace(int spriteKey) = 0;

  // The tile's own animation (at most one runs; starting one ends the last at its end state).
  virtual void ToggleAnim() = 0;
  virtual void PosShake(float time) = 0;
  virtual void RotShake() = 0;
  virtual void StopShake() = 0;
  virtual void Fadeout(float time) = 0;
  // Pause: face on when active and the tile is not a face-down flip tile.
  virtual void TogglePause(bool active, bool faceDownFlip) = 0;
  // Stops the animation where it is and destroys the scene object; the view is gone after it.
  virtual void Destroy() = 0;
  // Names the scene object (the board's debug dump names every tile by its log line).
  virtual void SetName(std::string_view name) = 0;
};

}  // namespace Mahjong
