#pragma once
// The root of a screen-space UI tree. Its rectangle is the screen measured in canvas units: the
// scaler maps the reference resolution onto the screen, matching its width (0), its height (1)
// or a blend of both in log space; or, expanding, so that the whole reference rectangle fits
// (the canvas is then at least the reference size both ways, whatever the window's shape).
// A UI scale enlarges it further, but only as far as the canvas keeps a given room in canvas
// units: what is laid out for that room shrinks back instead of running off the window.
// Canvases draw after the world, low sorting order first.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Canvas : public Component {
 public:
  enum class Scale { MatchWidthOrHeight, Expand };

  explicit Canvas(Vec2 referenceResolution = {1080, 1920}, float matchWidthOrHeight = 0.5f, int sortingOrder = 0)
      : reference_(referenceResolution), match_(matchWidthOrHeight), order_(sortingOrder) {}

  Vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 r) { reference_ = r; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }
  Scale ScaleMode() const { return scale_; }
  void SetScaleMode(Scale s) { scale_ = s; }
  // Enlarges by `scale` (1 = as the scaler says) while the canvas stays at least `room` canvas
  // units both ways; never below the scaler's own size.
  void SetUiScale(float scale, Vec2 room) { uiScale_ = scale, room_ = room; }
  float UiScale() const { return uiScale_; }
  int SortingOrder() const { return order_; }
  void SetSortingOrder(int o) { order_ = o; }
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The part of the UI scale the canvas could not take for lack of room (1 when it took it all):
  // a layout that flows into fewer canvas units may enlarge itself by up to this much.
  float ExtraScale() const;
  // The canvas rectangle's size in canvas units.
  Vec2 Size() const;

 protected:
  void Attach() override;
  void Detach() override;

 private:
  float ScalerFactor() const;

  Vec2 reference_;
  float match_;
  int order_;
  Scale scale_ = Scale::MatchWidthOrHeight;
  float uiScale_ = 1;
  Vec2 room_{};
};

}  // namespace Platform
