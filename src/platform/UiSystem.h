#pragma once
// The screen-space UI pass: lays out every canvas's rectangles, turns touches into presses, clicks,
// scrolls and typing, answers "is this point over a UI element", and draws the canvases.

#include <vector>

#include "platform/Math.h"
#include "platform/Tracked.h"

namespace Platform {

class Engine;
class GameObject;
class Graphic;
class Graphics;
class Canvas;
class RectTransform;
class Selectable;
class ScrollList;
class TextInput;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  // Called by the frame loop: at the frame's start and again before drawing.
  void Layout();
  void ProcessInput();
  void Draw(Graphics& graphics);
  // Lays out and makes the pictures the next Draw would make first (texts): for set-up outside a
  // frame, so the frame that first shows a screen does not make them.
  void Prepare(Graphics& graphics);

  // The topmost graphic that takes pointers at this screen point (pixels, y up), or null.
  Graphic* Raycast(Vec2 screen) const;
  bool IsPointerOverUI(Vec2 screen) const { return Raycast(screen) != nullptr; }
  // Whether the touch with this finger id (of this frame) is over a UI element.
  bool IsTouchOverUI(int fingerId) const;
  TextInput* FocusedInput() const { return focused_.Get(); }
  // Pixels a press must travel inside a scroll list before it becomes a drag.
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

 private:
  struct Pointer {
    int fingerId;
    Weak<Selectable> press;
    Weak<ScrollList> scroll;
    Vec2 start;
    bool dragging;
  };
  struct Parent {
    Vec2 size, pivot;
    Affine matrix;
    float alpha;
    bool interactable, blocks, clipped;
    Rect clip;
  };
  void LayoutNode(GameObject& object, const Parent& parent);
  Selectable* SelectableAt(Vec2 screen) const;

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> drawList_;  // drawing order; valid until the next Layout
  std::vector<Pointer> pointers_;
  Weak<Selectable> hovered_;
  Weak<TextInput> focused_;
  float dragThreshold_ = 12;
};

}  // namespace Platform
