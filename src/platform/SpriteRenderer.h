#pragma once
// Draws a sprite at its object's transform. Sprites are drawn by drawing order (low first), then by
// depth (far first: larger world z), then in the order the renderers were made.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace Platform {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite sprite, int sortingOrder = 0) : sprite_(std::move(sprite)), order_(sortingOrder) {}

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  void SetAlpha(float a) { color_.a = a; }
  int SortingOrder() const { return order_; }
  void SetSortingOrder(int order) { order_ = order; }
  void SetFlip(bool x, bool y) { flipX_ = x, flipY_ = y; }
  bool FlipX() const { return flipX_; }
  bool FlipY() const { return flipY_; }
  // Drawn size in local units; {0, 0} (the default) takes the sprite's own size.
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 Size() const;
  // World-space corners (bottom-left, bottom-right, top-right, top-left) of what is drawn.
  void WorldCorners(Vec2 (&out)[4]) const;
  std::uint64_t Serial() const { return serial_; }

 protected:
  void Attach() override;
  void Detach() override;

 private:
  Sprite sprite_;
  Color color_ = Color::White();
  int order_ = 0;
  bool flipX_ = false, flipY_ = false;
  Vec2 size_{};
  std::uint64_t serial_ = 0;
};

}  // namespace Platform
