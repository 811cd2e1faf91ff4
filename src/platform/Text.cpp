/*
 * Turns a string into a cached texture at screen resolution and places it in the UI rectangle.
 * Prepare and Draw both go through Build, which renders again only when an input differs from the
 * one last built, so a Draw after an unchanged Prepare reuses the picture.
 */
#include "platform/Text.h"

#include <SDL_rect.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"

namespace Platform {

Text::~Text() = default;

void Text::Build(Graphics& g, float& k) {
  const RectTransform* r = Rect();
  const Affine& m = r->ScreenMatrix();
  // Canvas units to pixels along x, as laid out (scale included).
  k = std::sqrt(m.a * m.a + m.b * m.b);
  // Rendering at the final pixel size avoids stretching the glyphs: size 40 at k 1.5 is rendered
  // at 60 pixels.
  const int pixels = static_cast<int>(std::lround(fontSize_ * k));
  const int wrap = wrap_ ? static_cast<int>(r->Size().x * k) : 0;
  if (text_ != builtText_ || pixels != builtPixels_ || wrap != builtWrap_ || bold_ != builtBold_ ||
      align_ != builtAlign_) {
    builtText_ = text_, builtPixels_ = pixels, builtWrap_ = wrap, builtBold_ = bold_, builtAlign_ = align_;
    // Dropped before rendering, so a failed render leaves no picture of the old text; Draw then
    // reports a zero size.
    texture_.reset();
    const int col = static_cast<int>(align_) % 3;
    const LineAlign lines = col == 0 ? LineAlign::Left : col == 1 ? LineAlign::Center : LineAlign::Right;
    if (SurfacePtr surface = engine().fonts().Render(text_, pixels, bold_, wrap, lines))
      texture_ = g.CreateTexture(*surface);
  }
}

void Text::Prepare(Graphics& g) {
  float k = 0;
  if (Rect()) Build(g, k);
}

void Text::Draw(Graphics& g) {
  const RectTransform* r = Rect();
  if (!r) return;
  float k = 0;
  Build(g, k);
  const Affine& m = r->ScreenMatrix();
  const Vec2 s = r->Size();
  if (!texture_ || k <= 0) {
    drawnSize_ = {};
    return;
  }
  const Color c = DrawColor();
  // The matrix scales by k again, so dividing here shows the picture at about one texel per pixel.
  const float w = static_cast<float>(texture_->Width()) / k, h = static_cast<float>(texture_->Height()) / k;
  drawnSize_ = {w, h};
  const float left = -r->Pivot().x * s.x, bottom = -r->Pivot().y * s.y;
  const int a = static_cast<int>(align_);
  const int col = a % 3, row = a / 3;  // col: left, centre, right; row: top, middle, bottom
  // For a width of 200, pivot 0.5 and text 80 wide, centring gives -100 + 60 = -40.
  const float x0 = col == 0 ? left : col == 1 ? left + (s.x - w) * 0.5f : left + s.x - w;
  // y points up, so the top row is the one that starts from the rectangle's full height.
  const float y0 = row == 2 ? bottom : row == 1 ? bottom + (s.y - h) * 0.5f : bottom + s.y - h;
  const Vec2 q[4] = {m.Apply(Vec2{x0, y0}), m.Apply(Vec2{x0 + w, y0}), m.Apply(Vec2{x0 + w, y0 + h}),
                     m.Apply(Vec2{x0, y0 + h})};
  g.DrawQuad(texture_.get(), q,
             SDL_FRect{0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())}, c);
}

}  // namespace Platform
