/*
 * Darkens a UI rectangle around its holes with flat quads, and covers the holes' bounding box with
 * one alpha mask. SetHole stores a hole and marks the mask dirty. Draw finds the box, has MakeMask
 * rebuild the mask when the stored box, screen size or dirty flag calls for it, then tiles the
 * rectangle. MakeMask takes each pixel's alpha from Openness. The box has whole-pixel edges, so
 * mask texels and screen pixels match one to one.
 */
#include "platform/HighlightOverlay.h"

#include <SDL_rect.h>
#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/Log.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"

namespace Platform {
namespace {

// A rounded rectangle's corners: a quarter of its shorter side.
constexpr float CornerShare = 0.25f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Openness of one hole at a pixel centre; hole edges in pixels.
float HoleOpenness(HoleShape shape, float l, float t, float r, float b, float x, float y) {
  if (x < l || x > r || y < b || y > t) return 0;
  const float hw = (r - l) * 0.5f, hh = (t - b) * 0.5f;
  const float dx = std::fabs(x - (l + hw)), dy = std::fabs(y - (b + hh));
  switch (shape) {
    case HoleShape::None: return 1;
    case HoleShape::Circle: {
      const float u = dx / hw, v = dy / hh;
      const float d = std::sqrt(u * u + v * v);
      // About the pixels from the edge, so the edge is one pixel soft whatever the size.
      return Clamp01((1 - d) * std::min(hw, hh) + 0.5f);
    }
    case HoleShape::RoundedRect: {
      // Half sides of 100 and 50 give 50 * 0.25 * 2 = 25, a quarter of the shorter side of 100.
      const float radius = std::min(hw, hh) * CornerShare * 2;
      const float qx = dx - (hw - radius), qy = dy - (hh - radius);
      const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      // Signed distance to the rounded outline, negative inside: the root measures from a corner's
      // centre, the min term covers the inner part. On the outline it is 0, so the openness there
      // is 0.5.
      const float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
      return Clamp01(0.5f - dist);
    }
  }
  return 0;
}

void Quad(Graphics& g, const Texture* tex, int x0, int y0, int x1, int y1, const SDL_FRect& uv, Color c) {
  if (x1 <= x0 || y1 <= y0) return;
  const float fx0 = float(x0), fy0 = float(y0), fx1 = float(x1), fy1 = float(y1);
  const Vec2 q[4] = {{fx0, fy0}, {fx1, fy0}, {fx1, fy1}, {fx0, fy1}};
  g.DrawQuad(tex, q, uv, c);
}

}  // namespace

void HighlightOverlay::SetHole(int index, const Hole& hole) {
  Hole& h = holes_[static_cast<std::size_t>(index)];
  // Empty holes are all stored as the same default value, so swapping one for another compares
  // equal and keeps the mask.
  const Hole next = hole.Empty() ? Hole{} : hole;
  if (h == next) return;
  h = next;
  dirty_ = true;
}

void HighlightOverlay::ClearHoles() {
  SetHole(0, {});
  SetHole(1, {});
}

// The larger value wins instead of a sum: soft edges of 0.5 and 0.3 that overlap give 0.5.
float HighlightOverlay::Openness(float x, float y, float w, float h) const {
  float open = 0;
  for (const Hole& hole : holes_)
    if (!hole.Empty())
      open =
          std::max(open, HoleOpenness(hole.shape, hole.left * w, hole.top * h, hole.right * w, hole.bottom * h, x, y));
  return open;
}

void HighlightOverlay::MakeMask(Graphics& g, int mx0, int my0, int mx1, int my1, int width, int height) {
  // Stored before the surface can fail; after a failure mask_ is null, which makes Draw try again
  // next frame.
  maskX_ = mx0, maskY_ = my0, maskW_ = mx1 - mx0, maskH_ = my1 - my0;
  screenW_ = width, screenH_ = height;
  dirty_ = false;
  ++masksMade_;
  SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, maskW_, maskH_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!raw) {
    Mahjong::ErrorLog(std::string("HighlightOverlay: no mask surface: ") + SDL_GetError());
    mask_.reset();
    return;
  }
  SurfacePtr surface(raw);
  const float w = float(width), h = float(height);
  for (int row = 0; row < maskH_; ++row) {
    auto* p = static_cast<std::uint8_t*>(surface->pixels) + std::ptrdiff_t(row) * surface->pitch;
    const float y = float(my1 - row) - 0.5f;  // texture rows run top to bottom
    for (int col = 0; col < maskW_; ++col, p += 4) {
      const float dark = 1 - Openness(float(mx0 + col) + 0.5f, y, w, h);
      p[0] = p[1] = p[2] = 255;
      // The overlay's colour is not baked in, so a fade needs no new mask. A darkness of 0.5
      // becomes 128.
      p[3] = static_cast<std::uint8_t>(std::lround(dark * 255));
    }
  }
  mask_ = g.CreateTexture(*surface);
}

void HighlightOverlay::Draw(Graphics& g) {
  const RectTransform* r = Rect();
  if (!r) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  const Platform::Rect area = r->ScreenRect();
  const int ax0 = int(std::lround(area.x)), ay0 = int(std::lround(area.y));
  const int ax1 = int(std::lround(area.x + area.w)), ay1 = int(std::lround(area.y + area.h));
  const int width = g.Width(), height = g.Height();
  // The holes' bounding box in whole pixels, inside the darkened area.
  int bx0 = ax1, by0 = ay1, bx1 = ax0, by1 = ay0;
  // The box starts inside out, so with no hole, or none within the area, it stays empty and one
  // plain quad covers everything.
  for (const Hole& hole : holes_) {
    if (hole.Empty()) continue;
    bx0 = std::min(bx0, int(std::floor(hole.left * float(width))));
    bx1 = std::max(bx1, int(std::ceil(hole.right * float(width))));
    by0 = std::min(by0, int(std::floor(hole.bottom * float(height))));
    by1 = std::max(by1, int(std::ceil(hole.top * float(height))));
  }
  bx0 = std::max(bx0, ax0), by0 = std::max(by0, ay0), bx1 = std::min(bx1, ax1), by1 = std::min(by1, ay1);
  const SDL_FRect none{0, 0, 0, 0};
  if (bx1 <= bx0 || by1 <= by0) {
    Quad(g, nullptr, ax0, ay0, ax1, ay1, none, c);
    return;
  }
  if (g.Mode() != Backend::Null && (dirty_ || !mask_ || width != screenW_ || height != screenH_ || bx0 != maskX_ ||
                                    by0 != maskY_ || bx1 - bx0 != maskW_ || by1 - by0 != maskH_))
    MakeMask(g, bx0, by0, bx1, by1, width, height);
  // The strips below and above take the full width, the side ones only the box's height. They must
  // not overlap: a translucent colour laid twice comes out darker.
  Quad(g, nullptr, ax0, ay0, ax1, by0, none, c);
  Quad(g, nullptr, ax0, by1, ax1, ay1, none, c);
  Quad(g, nullptr, ax0, by0, bx0, by1, none, c);
  Quad(g, nullptr, bx1, by0, ax1, by1, none, c);
  if (mask_) Quad(g, mask_.get(), bx0, by0, bx1, by1, SDL_FRect{0, 0, float(maskW_), float(maskH_)}, c);
}

}  // namespace Platform
