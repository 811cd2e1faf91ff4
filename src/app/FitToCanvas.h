#pragma once
// Keeps a block laid out at a fixed size (a popup's card, a page made for the phone's screen)
// inside its canvas: every frame it is scaled so that the content plus a margin fits both ways.
// A larger interface size makes the canvas smaller in canvas units, so the block grows on screen
// where the window has room and stays whole where it has not; the part of the size the canvas
// could not take (a narrow window) grows the block itself, as far as it still fits. A page may also
// grow taller than it was built, to fill a tall window's height at the scale it gets.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Mahjong {

class FitToCanvas : public Platform::Component {
 public:
  // content: the block's size in canvas units; margin: room kept free around it, both ways.
  explicit FitToCanvas(Platform::Vec2 content, Platform::Vec2 margin = {0, 0}) : content(content), margin(margin) {}
  // Takes effect at the next fit (this frame's LateUpdate).
  void SetMargin(Platform::Vec2 m) { margin = m; }
  // The block's rectangle grows taller than built where the canvas has the height for it (children
  // anchored to its top and bottom follow its edges); Grown() is by how much, in block units.
  void SetGrowHeight(bool on) { growHeight = on; }
  float Grown() const { return grown; }

  // The scale a block of `content` units gets on a canvas of `canvas` units, at most `most`.
  static float Factor(Platform::Vec2 content, Platform::Vec2 canvas, Platform::Vec2 margin = {0, 0}, float most = 1);

 protected:
  void Start() override { LateUpdate(); }
  void LateUpdate() override;

 private:
  Platform::Vec2 content, margin;
  bool growHeight = false;
  float builtHeight = -1, grown = 0;
};

}  // namespace Mahjong
