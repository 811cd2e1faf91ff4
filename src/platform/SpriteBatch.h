#pragma once
// The world pass of a frame: sorts the scene's visible sprite renderers and draws them through the
// main camera in as few backend calls as their textures allow. Keeps its lists between frames.

#include <vector>

#include "platform/Math.h"

namespace Platform {

class Scene;
class Graphics;
class Camera;
class SpriteRenderer;

class SpriteBatch {
 public:
  void Draw(const Scene& scene, Graphics& graphics, const Camera& camera);
  // Renderers drawn by the last Draw, in drawing order.
  const std::vector<const SpriteRenderer*>& LastOrder() const { return order_; }

 private:
  struct Item {
    const SpriteRenderer* renderer;
    float z;
    Affine world;
  };
  std::vector<Item> items_;
  std::vector<const SpriteRenderer*> order_;
};

}  // namespace Platform
