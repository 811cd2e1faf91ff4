#pragma once
// A vertical list of many rows that makes only the rows it shows: rows scrolled out are reused for
// the rows scrolled in (bind is called again with the new index). Drag or wheel to scroll; a
// released drag glides on and slows down. Rows are laid from the top, each itemHeight tall.
//
// The list keeps one piece of its content in view: the one last tapped or scrolled into view. When
// a relayout (a resize, a new interface size, rows arranged anew) moves that piece, the list scrolls
// it back to where it stood on screen, as far as the list can scroll, and at least into the view: a
// control pressed again without moving the pointer is still under it. A drag, the wheel or
// SetPosition lets go of it.

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Tracked.h"
#include "platform/Tween.h"

namespace Platform {

class GameObject;
class RectTransform;

class ScrollList : public Component {
 public:
  // Builds one empty row under `content` and returns it (it must have a RectTransform).
  using MakeItem = std::function<GameObject&(GameObject& content)>;
  // Shows row `index` in a made row.
  using BindItem = std::function<void(GameObject& item, int index)>;

  explicit ScrollList(float itemHeight, float spacing = 0) : itemHeight_(itemHeight), spacing_(spacing) {}

  // Sets the rows (count may be 0) and the two callbacks; keeps the scroll position where it can.
  void Setup(int count, MakeItem make, BindItem bind);
  void SetCount(int count);
  // Rows of a new height (a relayout): the made rows are resized, the position kept where it can.
  void SetItemHeight(float itemHeight);
  int Count() const { return count_; }
  // Distance scrolled from the top, canvas units, 0..MaxPosition().
  float Position() const { return position_; }
  // Stops a glide and lets go of the kept piece.
  void SetPosition(float position);
  float MaxPosition() const;
  // Scrolls so row `index` is at the top (as far as the end allows).
  void ScrollTo(int index) { SetPosition(RowTop(index)); }
  // Scrolls to `position` over `seconds`, eased; a drag or the wheel stops it. At once under
  // reduced motion.
  void GlideTo(float position, float seconds);
  // Scrolls the least distance that shows `piece` (a part of the content) whole, or its top when
  // it is taller than the view, and keeps it in view from now on. Returns how far the content
  // moved up, in screen pixels; the move shows from the next layout.
  float ScrollIntoView(const RectTransform& piece);
  // The piece kept in view, or null.
  const RectTransform* Kept() const { return kept_.Get(); }
  // The made row showing `index`, or null when it is not in view.
  GameObject* ItemAt(int index) const;
  int MadeItems() const { return static_cast<int>(slots_.size()); }
  GameObject* Content() const { return content_; }

  // Called by the UI system.
  void Drag(float dy);
  void EndDrag();
  void Wheel(float steps);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Slot {
    GameObject* object;
    int index;
  };
  // Where a piece sits in the view (screen pixels), and the scroll position that layout showed.
  struct Seen {
    float bottom = 0, height = 0, view = 0;
    float centre = 0;  // on screen, not within the view
    float laid = 0;
  };
  float RowTop(int index) const { return static_cast<float>(index) * (itemHeight_ + spacing_); }
  void Clamp(float position);
  void Stop();
  void Keep(const RectTransform& piece);
  // The index of the row holding `piece`, or -1 when it is not in a made row.
  int RowOf(const RectTransform& piece) const;
  // The kept piece's pixels up to show it whole, 0 when it is (or cannot be measured).
  float Shortfall(const RectTransform& piece, Seen* seen) const;
  void KeepInView();
  void Refresh();
  float itemHeight_, spacing_;
  int count_ = 0;
  MakeItem make_;
  BindItem bind_;
  GameObject* content_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<char> used_;  // per slot, reused every frame
  float position_ = 0, velocity_ = 0;
  bool dragging_ = false;
  Tween glide_;
  Weak<const RectTransform> kept_;
  int keptRow_ = -1;
  Seen seen_;  // the kept piece where it was kept: its centre is where it is brought back to
};

}  // namespace Platform
