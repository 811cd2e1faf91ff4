#pragma once
// A UI picture filling its rectangle: a sprite (stretched, or 9-sliced when the sprite has
// borders and sliced is on) or, without a sprite, a plain rectangle of its colour.

#include "platform/Graphic.h"
#include "platform/Sprite.h"

namespace Platform {

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(Color color) : Graphic(color) {}
  explicit Image(Sprite sprite, Color color = Color::White()) : Graphic(color), sprite_(std::move(sprite)) {}

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite s) { sprite_ = std::move(s); }
  bool Sliced() const { return sliced_; }
  // Borders are drawn at borderScale canvas units per sprite pixel.
  void SetSliced(bool on, float borderScale = 1) { sliced_ = on, borderScale_ = borderScale; }
  // Keeps the sprite's proportions inside the rectangle (not with slicing).
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  void Draw(Graphics& graphics) override;

 private:
  Sprite sprite_;
  bool sliced_ = false, preserveAspect_ = false;
  float borderScale_ = 1;
};

}  // namespace Platform
