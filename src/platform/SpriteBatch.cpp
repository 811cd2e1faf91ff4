#include "platform/SpriteBatch.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace Platform {

void SpriteBatch::Draw(const Scene& scene, Graphics& graphics, const Camera& camera) {
  items_.clear();
  order_.clear();
  for (const SpriteRenderer* r : scene.Sprites()) {
    if (!r->IsActiveAndEnabled() || !r->GetSprite().Valid() || r->GetColor().a <= 0) continue;
    const Affine m = r->transform().LocalToWorld();
    items_.push_back({r, m.tz, m});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    const int oa = a.renderer->SortingOrder(), ob = b.renderer->SortingOrder();
    if (oa != ob) return oa < ob;
    if (a.z != b.z) return a.z > b.z;
    return a.renderer->Serial() < b.renderer->Serial();
  });
  const Affine view = camera.WorldToScreen();
  for (const Item& it : items_) {
    const SpriteRenderer& r = *it.renderer;
    order_.push_back(&r);
    const Sprite& sp = r.GetSprite();
    const Vec2 s = r.Size();
    const float x0 = -sp.pivot.x * s.x, y0 = -sp.pivot.y * s.y;
    const Affine m = view * it.world;
    Vec2 q[4] = {m.Apply(Vec2{x0, y0}), m.Apply(Vec2{x0 + s.x, y0}), m.Apply(Vec2{x0 + s.x, y0 + s.y}),
                 m.Apply(Vec2{x0, y0 + s.y})};
    if (r.FlipX()) std::swap(q[0], q[1]), std::swap(q[2], q[3]);
    if (r.FlipY()) std::swap(q[0], q[3]), std::swap(q[1], q[2]);
    const SDL_FRect uv{static_cast<float>(sp.x), static_cast<float>(sp.y), static_cast<float>(sp.Width()),
                       static_cast<float>(sp.Height())};
    graphics.DrawQuad(sp.texture.get(), q, uv, r.GetColor());
  }
  graphics.Flush();
}

}  // namespace Platform
