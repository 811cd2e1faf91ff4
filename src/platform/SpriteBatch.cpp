#include "platform/SpriteBatch.h"

#include <SDL_rect.h>

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace Platform {
namespace {

// Damage is kept in square cells of at most this many pixels, at least 32 of them across the
// screen's short side: fine enough that tiles moving apart across the board do not merge into one
// box over everything between them, coarse enough to give few rectangles.
constexpr int kMaxCell = 16;
// Past this share of the screen one full redraw is cheaper than many clipped ones.
constexpr float kFullRedrawShare = 0.6f;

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
    Item it{r,
            r->Serial(),
            sp.texture->Id(),
            r->SortingOrder(),
            world.tz,
            {},
            static_cast<float>(sp.x),
            static_cast<float>(sp.y),
            static_cast<float>(sp.Width()),
            static_cast<float>(sp.Height()),
            r->GetColor(),
            {}};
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

void SpriteBatch::AddDamage(const Rect& r) {
  const int c0 = std::clamp(static_cast<int>(std::floor(r.x)) / cell_, 0, cols_);
  const int c1 = std::min(cols_, (static_cast<int>(std::ceil(r.x + r.w)) + cell_ - 1) / cell_);
  const int r0 = std::clamp(static_cast<int>(std::floor(r.y)) / cell_, 0, rows_);
  const int r1 = std::min(rows_, (static_cast<int>(std::ceil(r.y + r.h)) + cell_ - 1) / cell_);
  for (int row = r0; row < r1; ++row)
    std::fill_n(cells_.begin() + row * cols_ + c0, std::max(0, c1 - c0), std::uint8_t{1});
}

float SpriteBatch::DamagedRects(int screenW, int screenH) {
  // Runs of marked cells row by row; a run over the same columns as an open rectangle of the row
  // below makes it taller, any other run opens a rectangle, and those not continued are done.
  damage_.clear();
  open_.clear();
  float area = 0;
  const auto close = [&](const Rect& c) {
    // Cells past the screen's edge are cut off.
    const float x1 = std::min(c.x + c.w, static_cast<float>(screenW)),
                y1 = std::min(c.y + c.h, static_cast<float>(screenH));
    damage_.push_back({c.x, c.y, x1 - c.x, y1 - c.y});
    area += (x1 - c.x) * (y1 - c.y);
  };
  for (int row = 0; row <= rows_; ++row) {
    next_.clear();
    std::size_t o = 0;  // open_ and the runs both go left to right
    for (int col = 0; row < rows_ && col < cols_;) {
      const std::uint8_t* cells = cells_.data() + static_cast<std::ptrdiff_t>(row) * cols_;
      if (!cells[col]) {
        ++col;
        continue;
      }
      int end = col;
      while (end < cols_ && cells[end]) ++end;
      const float x = static_cast<float>(col * cell_), w = static_cast<float>((end - col) * cell_);
      while (o < open_.size() && open_[o].x < x) close(open_[o++]);
      if (o < open_.size() && open_[o].x == x && open_[o].w == w) {
        next_.push_back(open_[o++]);
        next_.back().h += static_cast<float>(cell_);
      } else {
        next_.push_back({x, static_cast<float>(row * cell_), w, static_cast<float>(cell_)});
      }
      col = end;
    }
    while (o < open_.size()) close(open_[o++]);
    open_.swap(next_);
  }
  return area;
}

void SpriteBatch::FindDamage(int screenW, int screenH, Color background) {
  damage_.clear();
  cell_ = std::clamp(std::min(screenW, screenH) / 32, 1, kMaxCell);
  cols_ = (screenW + cell_ - 1) / cell_, rows_ = (screenH + cell_ - 1) / cell_;
  cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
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
      if (!found->SameLook(it)) {
        AddDamage(found->bounds);
        AddDamage(it.bounds);
      }
    } else {
      AddDamage(it.bounds);
    }
  }
  for (const Item& p : lookup_)
    if (!p.renderer) AddDamage(p.bounds);  // gone since the last frame
  const float area = DamagedRects(screenW, screenH);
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
