#pragma once
// A vertical list of many rows that makes only the rows it shows: rows scrolled out are reused for
// the rows scrolled in (bind is called again with the new index). Drag or wheel to scroll; a
// released drag glides on and slows down. Rows are laid from the top, each itemHeight tall.

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace Platform {

class GameObject;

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
  int Count() const { return count_; }
  // Distance scrolled from the top, canvas units, 0..MaxPosition().
  float Position() const { return position_; }
  void SetPosition(float position);
  float MaxPosition() const;
  // Scrolls so row `index` is at the top (as far as the end allows).
  void ScrollTo(int index) { SetPosition(static_cast<float>(index) * (itemHeight_ + spacing_)); }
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
  void LateUpdate() override { Refresh(); }

 private:
  struct Slot {
    GameObject* object;
    int index;
  };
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
};

}  // namespace Platform
