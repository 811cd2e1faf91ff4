/*
 * Gives a renderer its drawn size and world corners, and puts it on and off the scene's list with
 * a serial number.
 */
#include "platform/SpriteRenderer.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace Platform {
namespace {
std::uint64_t nextSerial = 0;  // only orders renderers made on the main thread
}

// One nonzero component is enough to override the sprite: {2, 0} is used as it stands, with zero
// height.
Vec2 SpriteRenderer::Size() const { return size_.x != 0 || size_.y != 0 ? size_ : sprite_.WorldSize(); }

void SpriteRenderer::WorldCorners(Vec2 (&out)[4]) const {
  const Vec2 s = Size();
  const float x0 = -sprite_.pivot.x * s.x, y0 = -sprite_.pivot.y * s.y;
  const Affine m = transform().LocalToWorld();
  out[0] = m.Apply(Vec2{x0, y0});
  out[1] = m.Apply(Vec2{x0 + s.x, y0});
  out[2] = m.Apply(Vec2{x0 + s.x, y0 + s.y});
  out[3] = m.Apply(Vec2{x0, y0 + s.y});
}

void SpriteRenderer::Attach() {
  // Attaching again takes a new, higher serial, which sorts it last among equals.
  serial_ = ++nextSerial;
  scene().Register(*this);
}

void SpriteRenderer::Detach() { scene().Unregister(*this); }

}  // namespace Platform
