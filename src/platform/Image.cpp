#include "platform/Image.h"

#include <SDL_rect.h>

#include <algorithm>

#include "platform/Graphics.h"
#include "platform/RectTransform.h"

namespace Platform {
namespace {

// One piece: local rectangle [x0,x1]x[y0,y1] showing texture region u0..u1 (left-right), v0..v1 (top-bottom).
void Piece(Graphics& g, const Texture* tex, const Affine& m, float x0, float y0, float x1, float y1, float u0,
           float vTop, float u1, float vBottom, Color c) {
  if (x1 <= x0 || y1 <= y0) return;
  const Vec2 q[4] = {m.Apply(Vec2{x0, y0}), m.Apply(Vec2{x1, y0}), m.Apply(Vec2{x1, y1}), m.Apply(Vec2{x0, y1})};
  g.DrawQuad(tex, q, SDL_FRect{u0, vTop, u1 - u0, vBottom - vTop}, c);
}

}  // namespace

void Image::Draw(Graphics& g) {
  const RectTransform* r = Rect();
  if (!r) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  const Vec2 s = r->Size();
  float x0 = -r->Pivot().x * s.x, y0 = -r->Pivot().y * s.y, x1 = x0 + s.x, y1 = y0 + s.y;
  const Affine& m = r->ScreenMatrix();
  if (!sprite_.Valid()) {
    Piece(g, nullptr, m, x0, y0, x1, y1, 0, 0, 0, 0, c);
    return;
  }
  const Texture* tex = sprite_.texture.get();
  const float sx = static_cast<float>(sprite_.x), sy = static_cast<float>(sprite_.y);
  const float sw = static_cast<float>(sprite_.Width()), sh = static_cast<float>(sprite_.Height());
  if (!sliced_ || !sprite_.Sliced()) {
    if (preserveAspect_ && sw > 0 && sh > 0) {
      const float k = std::min(s.x / sw, s.y / sh);
      const float w = sw * k, h = sh * k;
      x0 += (s.x - w) * 0.5f, y0 += (s.y - h) * 0.5f, x1 = x0 + w, y1 = y0 + h;
    }
    Piece(g, tex, m, x0, y0, x1, y1, sx, sy, sx + sw, sy + sh, c);
    return;
  }
  // Nine pieces: the corners keep their size, edges stretch one way, the centre both.
  const float bl = sprite_.borderLeft, bb = sprite_.borderBottom, br = sprite_.borderRight, bt = sprite_.borderTop;
  float k = borderScale_;  // shrinks the borders when the rectangle is smaller than they are
  if ((bl + br) * k > s.x) k = s.x / (bl + br);
  if ((bb + bt) * k > s.y) k = s.y / (bb + bt);
  const float xs[4] = {x0, x0 + bl * k, x1 - br * k, x1};
  const float ys[4] = {y0, y0 + bb * k, y1 - bt * k, y1};
  const float us[4] = {sx, sx + bl, sx + sw - br, sx + sw};
  const float vs[4] = {sy + sh, sy + sh - bb, sy + bt, sy};  // texture rows, bottom to top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Piece(g, tex, m, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], c);
}

}  // namespace Platform
