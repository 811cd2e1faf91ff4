#include "platform/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace Platform {
namespace {

constexpr std::size_t kMaxDamageRects = 8;
// Past this share of the screen one full redraw is cheaper than many clipped ones.
constexpr float kFullRedrawShare = 0.6f;

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

bool SpriteBatch::Item::SameLook(const Item& o) const {
  if (texture != o.texture || order != o.order || z != o.z || u != o.u || v != o.v || w != o.w || h != o.h ||
      !(color == o.color))
    return false;
  for (int i = 0; i < 4; ++i)
    if (!(quad[i] == o.quad[i])) return false;
  return true;
}

void SpriteBatch::Collect(const Scene& scene, const Camera& camera) {
  items_.clear();
  view_ = camera.WorldToScreen();
  const Affine& view = view_;
  for (const SpriteRenderer* r : scene.Sprites()) {
    if (!r->IsActiveAndEnabled() || !r->GetSprite().Valid() || r->GetColor().a <= 0) continue;
    const Sprite& sp = r->GetSprite();
    const Affine world = r->transform().LocalToWorld();
    const Affine m = view * world;
    const Vec2 s = r->Size();
    const float x0 = -sp.pivot.x * s.x, y0 = -sp.pivot.y * s.y;
    Item it{r, r->Serial(), sp.texture->Id(), r->SortingOrder(), world.tz, {}, static_cast<float>(sp.x),
            static_cast<float>(sp.y), static_cast<float>(sp.Width()), static_cast<float>(sp.Height()), r->GetColor(), {}};
    it.quad[0] = m.Apply(Vec2{x0, y0});
    it.quad[1] = m.Apply(Vec2{x0 + s.x, y0});
    it.quad[2] = m.Apply(Vec2{x0 + s.x, y0 + s.y});
    it.quad[3] = m.Apply(Vec2{x0, y0 + s.y});
    if (r->FlipX()) std::swap(it.quad[0], it.quad[1]), std::swap(it.quad[2], it.quad[3]);
    if (r->FlipY()) std::swap(it.quad[0], it.quad[3]), std::swap(it.quad[1], it.quad[2]);
    float minX = it.quad[0].x, maxX = minX, minY = it.quad[0].y, maxY = minY;
    for (const Vec2& p : it.quad)
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    // Whole pixels plus one, so edge pixels the renderer rounds outwards are covered.
    it.bounds = {std::floor(minX) - 1, std::floor(minY) - 1, std::ceil(maxX) - std::floor(minX) + 2,
                 std::ceil(maxY) - std::floor(minY) + 2};
    items_.push_back(it);
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.serial < b.serial;
  });
  order_.clear();
  for (const Item& it : items_) order_.push_back(it.renderer);
}

void SpriteBatch::AddDamage(Rect r) {
  // Merging keeps the rectangles apart, so no pixel is drawn twice in a frame.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < damage_.size(); ++i)
      if (Overlaps(damage_[i], r)) {
        r = Union(r, damage_[i]);
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  damage_.push_back(r);
  if (damage_.size() > kMaxDamageRects) {
    Rect all = damage_[0];
    for (const Rect& d : damage_) all = Union(all, d);
    damage_.assign(1, all);
  }
}

void SpriteBatch::FindDamage(int screenW, int screenH, Color background) {
  damage_.clear();
  // A moved or zoomed camera changes every item: no need to compare them.
  const bool viewMoved = view_.a != lastView_.a || view_.b != lastView_.b || view_.c != lastView_.c ||
                         view_.d != lastView_.d || view_.tx != lastView_.tx || view_.ty != lastView_.ty;
  if (fullRedraw_ || viewMoved || screenW != lastW_ || screenH != lastH_ || !(background == lastBackground_)) {
    fullRedraw_ = true;
    return;
  }
  // Matching by serial: the last frame's items sorted by it, looked up for each item of this one.
  lookup_ = previous_;
  std::sort(lookup_.begin(), lookup_.end(), [](const Item& a, const Item& b) { return a.serial < b.serial; });
  for (Item& p : lookup_) p.renderer = nullptr;  // marks "not seen this frame"; never dereferenced
  for (const Item& it : items_) {
    auto found = std::lower_bound(lookup_.begin(), lookup_.end(), it.serial,
                                  [](const Item& a, std::uint64_t s) { return a.serial < s; });
    if (found != lookup_.end() && found->serial == it.serial) {
      found->renderer = it.renderer;
      if (!found->SameLook(it)) AddDamage(Union(found->bounds, it.bounds));
    } else {
      AddDamage(it.bounds);
    }
  }
  for (const Item& p : lookup_)
    if (!p.renderer) AddDamage(p.bounds);  // gone since the last frame
  float area = 0;
  for (Rect& d : damage_) {
    d = {std::max(0.f, d.x), std::max(0.f, d.y), std::min(static_cast<float>(screenW), d.x + d.w) - std::max(0.f, d.x),
         std::min(static_cast<float>(screenH), d.y + d.h) - std::max(0.f, d.y)};
    area += std::max(0.f, d.w) * std::max(0.f, d.h);
  }
  std::erase_if(damage_, [](const Rect& d) { return d.w <= 0 || d.h <= 0; });
  if (area > kFullRedrawShare * static_cast<float>(screenW) * static_cast<float>(screenH)) fullRedraw_ = true;
}

void SpriteBatch::DrawItems(Graphics& graphics, const Rect* clip) {
  for (const Item& it : items_) {
    if (clip && !Overlaps(*clip, it.bounds)) continue;
    const Sprite& sp = it.renderer->GetSprite();
    graphics.DrawQuad(sp.texture.get(), it.quad, SDL_FRect{it.u, it.v, it.w, it.h}, it.color);
  }
}

void SpriteBatch::Draw(const Scene& scene, Graphics& graphics, const Camera& camera) {
  Collect(scene, camera);
  const Color background = camera.BackgroundColor();
  const float screenArea = static_cast<float>(graphics.Width()) * static_cast<float>(graphics.Height());
  if (!graphics.Retained()) {
    DrawItems(graphics, nullptr);
    graphics.Flush();
    redrawn_ = screenArea;
    return;
  }
  FindDamage(graphics.Width(), graphics.Height(), background);
  graphics.BeginWorld();
  if (fullRedraw_) {
    graphics.SetClip(nullptr);
    graphics.Fill({0, 0, static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())}, background);
    DrawItems(graphics, nullptr);
    redrawn_ = screenArea;
  } else {
    redrawn_ = 0;
    for (const Rect& d : damage_) {
      graphics.SetClip(&d);
      graphics.Fill(d, background);
      DrawItems(graphics, &d);
      redrawn_ += d.w * d.h;
    }
  }
  graphics.SetClip(nullptr);
  graphics.EndWorld();
  previous_.swap(items_);
  fullRedraw_ = false;
  lastW_ = graphics.Width(), lastH_ = graphics.Height(), lastBackground_ = background, lastView_ = view_;
}

}  // namespace Platform
