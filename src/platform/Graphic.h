#pragma once
// Base of the UI pieces that draw (images, texts): a colour, whether pointers hit it, and the
// tint its selectable sets for hover and press.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Graphics;
class RectTransform;

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  void SetAlpha(float a) { color_.a = a; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // Set by a Button or Toggle for its hover / pressed / disabled look; multiplies the colour.
  void SetStateTint(Color c) { stateTint_ = c; }
  Color DrawColor() const;  // colour x state tint x the canvas groups' alpha
  RectTransform* Rect() const { return rect_; }

  // Draws at the rectangle's last layout; called by the UI pass.
  virtual void Draw(Graphics& graphics) = 0;
  // Makes now what the next Draw would make first and is slow to make (a text's picture).
  virtual void Prepare(Graphics&) {}

 protected:
  explicit Graphic(Color color = Color::White()) : color_(color) {}
  void Awake() override;

 private:
  Color color_;
  Color stateTint_ = Color::White();
  bool raycastTarget_ = true;
  RectTransform* rect_ = nullptr;
};

}  // namespace Platform
