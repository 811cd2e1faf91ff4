#pragma once
// The world pass of a frame: sorts the scene's visible sprite renderers and draws them through the
// main camera. On a retained (software) backend it compares what it draws with the last frame and
// draws again only the rectangles where something changed. Keeps its lists between frames, so a
// frame allocates nothing once they have grown.

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace Platform {

class Scene;
class Graphics;
class Camera;
class SpriteRenderer;
class Texture;

class SpriteBatch {
 public:
  void Draw(const Scene& scene, Graphics& graphics, const Camera& camera);
  // Renderers drawn by the last Draw, in drawing order.
  const std::vector<const SpriteRenderer*>& LastOrder() const { return order_; }
  // The next Draw redraws everything (after a frame drawn without the batch).
  void Invalidate() { fullRedraw_ = true; }
  // Screen pixels drawn again by the last Draw (everything on a non-retained backend).
  float LastRedrawnArea() const { return redrawn_; }

 private:
  struct Item {
    const SpriteRenderer* renderer;
    std::uint64_t serial;
    std::uint64_t texture;
    int order;
    float z;
    Vec2 quad[4];
    float u, v, w, h;
    Color color;
    Rect bounds;  // screen pixels
    bool SameLook(const Item& o) const;
  };
  void Collect(const Scene& scene, const Camera& camera);
  void FindDamage(int screenW, int screenH, Color background);
  // Marks the grid cells that the rectangle (screen pixels) touches.
  void AddDamage(const Rect& r);
  // The marked cells as rectangles apart from each other, in damage_; their area.
  float DamagedRects(int screenW, int screenH);
  void DrawItems(Graphics& graphics, const Rect* clip);

  std::vector<Item> items_, previous_, lookup_;
  // Changed parts of the screen in cells of cell_ x cell_ pixels, row-major from the bottom.
  std::vector<std::uint8_t> cells_;
  int cell_ = 1, cols_ = 0, rows_ = 0;
  std::vector<Rect> damage_, open_, next_;
  std::vector<const SpriteRenderer*> order_;
  bool fullRedraw_ = true;
  int lastW_ = 0, lastH_ = 0;
  Color lastBackground_{};
  Affine view_, lastView_;
  float redrawn_ = 0;
};

}  // namespace Platform
