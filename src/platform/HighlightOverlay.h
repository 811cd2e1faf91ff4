#pragma once
// A UI layer that darkens its rectangle except inside up to two holes, each a rectangle in
// fractions of the screen (y up) cut as a circle (the ellipse inside it), a rounded rectangle or
// the plain rectangle. The holes' shapes go into a mask texture made again only when a hole or
// the screen size changes; each frame draws the mask over the holes' bounding box and plain dark
// quads around it. It takes pointers over its whole rectangle, holes included.

#include <array>
#include <memory>

#include "platform/Graphic.h"

namespace Platform {

class Texture;

enum class HoleShape { None, Circle, RoundedRect };

struct Hole {
  // Fractions of the screen, y up; a hole with no area cuts nothing.
  float left = 0, top = 0, right = 0, bottom = 0;
  HoleShape shape = HoleShape::None;
  bool Empty() const { return right <= left || top <= bottom; }
  bool operator==(const Hole&) const = default;
};

class HighlightOverlay : public Graphic {
 public:
  explicit HighlightOverlay(Color color = {0, 0, 0, 0.7f}) : Graphic(color) {}

  // index 0 or 1. An empty hole removes it.
  void SetHole(int index, const Hole& hole);
  void ClearHoles();
  const Hole& GetHole(int index) const { return holes_[static_cast<std::size_t>(index)]; }

  // How much of the darkness is cut at a screen pixel centre (0 dark .. 1 open), for the holes
  // placed on a screen of the given size.
  float Openness(float x, float y, float screenWidth, float screenHeight) const;
  // Masks made so far (each change of the holes or of the screen size makes one).
  int MasksMade() const { return masksMade_; }

  void Draw(Graphics& graphics) override;

 private:
  void MakeMask(Graphics& graphics, int left, int bottom, int right, int top, int width, int height);

  std::array<Hole, 2> holes_{};
  std::shared_ptr<Texture> mask_;
  bool dirty_ = true;
  int maskW_ = 0, maskH_ = 0, maskX_ = 0, maskY_ = 0;
  int screenW_ = 0, screenH_ = 0;
  int masksMade_ = 0;
};

}  // namespace Platform
