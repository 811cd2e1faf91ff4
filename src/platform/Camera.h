#pragma once
// The 2D orthographic camera, looking along +z: smaller z is nearer and drawn later.
// Screen points are pixels with y up; viewport points are 0..1 fractions of the screen, y up.
// The camera's position is its object's transform.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Camera : public Component {
 public:
  explicit Camera(float orthographicSize = 5) : orthographicSize_(orthographicSize) {}

  // Half the visible height in world units.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // Screen width over height.
  float Aspect() const;
  Vec2 ScreenSize() const;

  // Screen z is the distance from the camera along the view axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The world point under a screen point; its z is the camera's z plus screen.z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // World xy to screen pixels for this frame.
  Affine WorldToScreen() const;

 protected:
  void Attach() override;
  void Detach() override;

 private:
  float orthographicSize_;
  Color background_ = Color::Hex(0x203040ff);
};

}  // namespace Platform
