#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle each frame (canvas units,
// y up). As in most UI systems: anchors are fractions of the parent's rectangle, the pivot a
// fraction of this one; anchoredPosition places the pivot relative to the anchors, sizeDelta is the
// size beyond the anchors' span. The object's Transform adds its scale and z rotation about the
// pivot; its position is not used.

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class GameObject;

class RectTransform : public Component {
 public:
  RectTransform() = default;
  // Fixed-size rectangle anchored at one point of its parent.
  RectTransform(Vec2 anchor, Vec2 anchoredPosition, Vec2 size, Vec2 pivot = {0.5f, 0.5f})
      : anchorMin_(anchor), anchorMax_(anchor), pivot_(pivot), anchoredPosition_(anchoredPosition), sizeDelta_(size) {}

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
  // Children are drawn and hit only inside this rectangle (scroll views).
  void SetClipChildren(bool on) { clipChildren_ = on; }
  bool ClipChildren() const { return clipChildren_; }
  // Fills the parent, inset by the margins (canvas units).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Results of the last layout (start of frame and before drawing).
  Vec2 Size() const { return size_; }  // canvas units
  // Maps this rectangle's local points (origin at the pivot, canvas units) to screen pixels.
  const Affine& ScreenMatrix() const { return screen_; }
  // Bounding box in screen pixels (y up).
  Rect ScreenRect() const;
  float Alpha() const { return alpha_; }  // product of the canvas groups above
  bool Interactable() const { return interactable_; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  bool Clipped() const { return clipped_; }
  const Rect& Clip() const { return clip_; }  // screen pixels, when Clipped()
  bool LaidOut() const { return laidOut_; }

 private:
  friend class UiSystem;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
  Vec2 size_{};
  Affine screen_{};
  float alpha_ = 1;
  bool interactable_ = true, blocksRaycasts_ = true, clipped_ = false, laidOut_ = false, clipChildren_ = false;
  Rect clip_{};
};

// A new child object with a RectTransform (under a canvas or another UI object).
GameObject& CreateUiObject(GameObject& parent, std::string name);

}  // namespace Platform
