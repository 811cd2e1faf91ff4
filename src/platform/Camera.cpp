/*
 * Converts points between world, screen and viewport space. WorldToScreen builds one mapping from
 * the current screen size and the object's position; ScreenToWorldPoint goes back through its
 * inverse, and the world-viewport conversions chain through screen space. Nothing is cached, so a
 * resize or move counts from the next call.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace Platform {

Vec2 Camera::ScreenSize() const {
  const Graphics& g = engine().graphics();
  return {static_cast<float>(g.Width()), static_cast<float>(g.Height())};
}

float Camera::Aspect() const {
  const Vec2 s = ScreenSize();
  return s.y > 0 ? s.x / s.y : 1.f;
}

Affine Camera::WorldToScreen() const {
  const Vec2 s = ScreenSize();
  const Vec3 c = transform().Position();
  // Pixels per world unit: a screen 1000 high with half height 5 gives 100. A size of zero or less
  // falls back to 1.
  const float k = orthographicSize_ > 0 ? s.y * 0.5f / orthographicSize_ : 1.f;
  Affine m;
  m.a = k, m.d = k;
  m.tx = s.x * 0.5f - c.x * k;
  m.ty = s.y * 0.5f - c.y * k;
  m.tz = -c.z;
  return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreen().Apply(world); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Affine inv = WorldToScreen().Inverse();
  const Vec2 p = inv.Apply(screen.xy());
  // The inverse is applied to xy only, so z is restored here by undoing tz.
  return {p.x, p.y, transform().Position().z + screen.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Vec2 s = ScreenSize();
  return {s.x > 0 ? screen.x / s.x : 0, s.y > 0 ? screen.y / s.y : 0, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Vec2 s = ScreenSize();
  return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }

void Camera::Attach() {
  if (!scene().MainCamera()) scene().SetMainCamera(this);
}
void Camera::Detach() { scene().Forget(*this); }

}  // namespace Platform
