#include "platform/SoftwareRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Texture.h"

namespace Platform {
namespace {

std::uint32_t Byte(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// x * y / 255, rounded, for bytes.
inline std::uint32_t Mul(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

std::uint32_t Premultiplied(Color c) {
  const std::uint32_t a = Byte(c.a);
  return a << 24 | Mul(Byte(c.r), a) << 16 | Mul(Byte(c.g), a) << 8 | Mul(Byte(c.b), a);
}

// Source over destination, both premultiplied.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t inv = 255 - (src >> 24);
  // Two channels at a time: (r, b) and (a, g) in the even bytes of a 32-bit word.
  std::uint32_t rb = (dst & 0x00ff00ffu) * inv + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  std::uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * inv + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return src + (rb | ag);
}

// Texel times the tint (premultiplied tint channels 0..255).
inline std::uint32_t Tint(std::uint32_t texel, std::uint32_t tr, std::uint32_t tg, std::uint32_t tb, std::uint32_t ta) {
  return Mul(texel >> 24, ta) << 24 | Mul((texel >> 16) & 255, tr) << 16 | Mul((texel >> 8) & 255, tg) << 8 |
         Mul(texel & 255, tb);
}

// One row of an upright quad: the texel row is fixed, u steps in 16.16 fixed point.
template <bool Plain>
void UprightSpan(std::uint32_t* row, int x0, int x1, const std::uint32_t* texels, std::int32_t fu, std::int32_t du,
                 std::uint32_t tr, std::uint32_t tg, std::uint32_t tb, std::uint32_t ta) {
  for (int x = x0; x < x1; ++x, fu += du) {
    std::uint32_t texel = texels[fu >> 16];
    if constexpr (!Plain) texel = Tint(texel, tr, tg, tb, ta);
    const std::uint32_t a = texel >> 24;
    if (a == 255)
      row[x] = texel;
    else if (a != 0)
      row[x] = Over(texel, row[x]);
  }
}

}  // namespace

SoftwareRaster::SoftwareRaster(int width, int height)
    : width_(width),
      height_(height),
      screen_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xff000000u),
      layer_(screen_),
      target_(&screen_),
      clipX1_(width),
      clipY1_(height) {}

void SoftwareRaster::SetClip(const Rect* clip) {
  if (!clip) {
    clipX0_ = clipY0_ = 0, clipX1_ = width_, clipY1_ = height_;
    return;
  }
  clipX0_ = std::clamp(static_cast<int>(std::floor(clip->x)), 0, width_);
  clipX1_ = std::clamp(static_cast<int>(std::ceil(clip->x + clip->w)), 0, width_);
  clipY0_ = std::clamp(height_ - static_cast<int>(std::ceil(clip->y + clip->h)), 0, height_);
  clipY1_ = std::clamp(height_ - static_cast<int>(std::floor(clip->y)), 0, height_);
}

void SoftwareRaster::Clear(Color c) { std::fill(target_->begin(), target_->end(), Premultiplied(c)); }

void SoftwareRaster::Fill(const Rect& r, Color c) {
  const int x0 = std::max(clipX0_, static_cast<int>(std::lround(r.x)));
  const int x1 = std::min(clipX1_, static_cast<int>(std::lround(r.x + r.w)));
  const int y0 = std::max(clipY0_, height_ - static_cast<int>(std::lround(r.y + r.h)));
  const int y1 = std::min(clipY1_, height_ - static_cast<int>(std::lround(r.y)));
  const std::uint32_t p = Premultiplied(c);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = target_->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    std::fill(row + x0, row + std::max(x0, x1), p);
  }
}

void SoftwareRaster::DrawQuad(const Texture* texture, const Vec2 (&c)[4], float u, float v, float w, float h,
                              Color color) {
  const std::uint32_t* texels = texture ? texture->Pixels() : nullptr;
  if (texture && !texels) return;
  // Work in rows from the top: p(s, t) = o + s e1 + t e2 with s, t in [0, 1).
  const auto flip = [this](Vec2 p) { return Vec2{p.x, static_cast<float>(height_) - p.y}; };
  const Vec2 o = flip(c[0]), p1 = flip(c[1]), p3 = flip(c[3]);
  const Vec2 e1 = p1 - o, e2 = p3 - o;
  const float det = e1.x * e2.y - e1.y * e2.x;
  if (std::fabs(det) < 1e-6f) return;
  // Inverse map: s = (a x + b y + k), t = (d x + e y + m).
  const float ia = e2.y / det, ib = -e2.x / det, id = -e1.y / det, ie = e1.x / det;
  const float ik = -(ia * o.x + ib * o.y), im = -(id * o.x + ie * o.y);

  const Vec2 p2 = flip(c[2]);
  const float minY = std::min({o.y, p1.y, p2.y, p3.y}), maxY = std::max({o.y, p1.y, p2.y, p3.y});
  const float minX = std::min({o.x, p1.x, p2.x, p3.x}), maxX = std::max({o.x, p1.x, p2.x, p3.x});
  const int y0 = std::max(clipY0_, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(clipY1_, static_cast<int>(std::ceil(maxY)));
  const int bx0 = std::max(clipX0_, static_cast<int>(std::floor(minX)));
  const int bx1 = std::min(clipX1_, static_cast<int>(std::ceil(maxX)));
  if (y0 >= y1 || bx0 >= bx1) return;

  const std::uint32_t ta = Byte(color.a);
  const std::uint32_t tr = Mul(Byte(color.r), ta), tg = Mul(Byte(color.g), ta), tb = Mul(Byte(color.b), ta);
  const bool plain = ta == 255 && tr == 255 && tg == 255 && tb == 255;
  const std::uint32_t solid = Premultiplied(color);
  const int tw = texture ? texture->Width() : 0;
  // Texture rows run downwards while t runs upwards.
  constexpr float kFix = 65536.f;
  const float su = ia * w, sv = -id * h;  // texel steps per pixel along a row
  const int umax = static_cast<int>(u + w) - 1, vmax = static_cast<int>(v + h) - 1;

  for (int y = y0; y < y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // s and t along this row are linear in x: find where both lie in [0, 1).
    const float s0 = ib * py + ik, t0 = ie * py + im;
    float xa = static_cast<float>(bx0), xb = static_cast<float>(bx1);
    const auto limit = [&](float start, float slope) {
      if (std::fabs(slope) < 1e-12f) {
        if (start + slope * 0.5f < 0 || start >= 1) xb = xa;  // this row misses the quad
        return;
      }
      float lo = (0 - start) / slope - 0.5f, hi = (1 - start) / slope - 0.5f;
      if (lo > hi) std::swap(lo, hi);
      xa = std::max(xa, std::ceil(lo));
      xb = std::min(xb, std::ceil(hi));
    };
    limit(s0, ia);
    limit(t0, id);
    const int x0 = static_cast<int>(xa), x1 = static_cast<int>(xb);
    if (x0 >= x1) continue;
    std::uint32_t* row = target_->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    if (!texels) {
      for (int x = x0; x < x1; ++x) row[x] = Over(solid, row[x]);
      continue;
    }
    const float px = static_cast<float>(x0) + 0.5f;
    const float s = s0 + ia * px, t = t0 + id * px;
    if (id == 0 && ia > 0) {
      // Upright (neither turned nor mirrored across x): the common case, a straight texel row.
      const int ty = std::clamp(static_cast<int>(v + (1 - t) * h), static_cast<int>(v), vmax);
      const std::uint32_t* trow = texels + static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw);
      // Keep the last pixel's texel inside the region whatever the rounding.
      const float uLast = std::min(u + (s + ia * static_cast<float>(x1 - 1 - x0)) * w, static_cast<float>(umax) + 0.999f);
      const float uFirst = std::max(u + s * w, u);
      const auto fu = static_cast<std::int32_t>(uFirst * kFix);
      const auto du = x1 - 1 > x0 ? static_cast<std::int32_t>((uLast - uFirst) * kFix / static_cast<float>(x1 - 1 - x0)) : 0;
      if (plain)
        UprightSpan<true>(row, x0, x1, trow, fu, du, tr, tg, tb, ta);
      else
        UprightSpan<false>(row, x0, x1, trow, fu, du, tr, tg, tb, ta);
      continue;
    }
    // Fixed-point texel position of the first pixel and its step.
    auto fu = static_cast<std::int64_t>((u + s * w) * kFix), fv = static_cast<std::int64_t>((v + (1 - t) * h) * kFix);
    const auto du = static_cast<std::int64_t>(su * kFix), dv = static_cast<std::int64_t>(sv * kFix);
    for (int x = x0; x < x1; ++x, fu += du, fv += dv) {
      const int tx = std::clamp(static_cast<int>(fu >> 16), static_cast<int>(u), umax);
      const int ty = std::clamp(static_cast<int>(fv >> 16), static_cast<int>(v), vmax);
      std::uint32_t texel = texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)];
      if (!plain) texel = Tint(texel, tr, tg, tb, ta);
      const std::uint32_t a = texel >> 24;
      if (a == 255)
        row[x] = texel;
      else if (a != 0)
        row[x] = Over(texel, row[x]);
    }
  }
}

SurfacePtr SoftwareRaster::Capture() const {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  for (int y = 0; y < height_; ++y) {
    auto* out = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    const std::uint32_t* in = screen_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x, out += 4) {
      const std::uint32_t p = in[x], a = p >> 24;
      const auto straight = [a](std::uint32_t c) { return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
      out[0] = static_cast<Uint8>(straight((p >> 16) & 255));
      out[1] = static_cast<Uint8>(straight((p >> 8) & 255));
      out[2] = static_cast<Uint8>(straight(p & 255));
      out[3] = static_cast<Uint8>(a);
    }
  }
  return s;
}

std::vector<std::uint32_t> SoftwareRaster::ToPixels(SDL_Surface& surface) {
  std::vector<std::uint32_t> px;
  SurfacePtr s(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return px;
  px.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  SDL_LockSurface(s.get());
  for (int y = 0; y < s->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t p = in[x], a = p >> 24;
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)] =
          a << 24 | Mul((p >> 16) & 255, a) << 16 | Mul((p >> 8) & 255, a) << 8 | Mul(p & 255, a);
    }
  }
  SDL_UnlockSurface(s.get());
  return px;
}

}  // namespace Platform
