#include "platform/SoftwareRaster.h"

#include <SDL.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

struct Tinting {
  std::uint32_t r, g, b, a;  // premultiplied tint channels 0..255
  bool plain;                // white and opaque: texels as they are
  std::uint64_t lanes;       // b, g, r, a in 16-bit lanes
};

inline std::uint32_t Tinted(std::uint32_t texel, const Tinting& t) {
  return t.plain ? texel : Tint(texel, t.r, t.g, t.b, t.a);
}

#if defined(__SSE2__)
// The same sums as Mul and Over, four pixels at a time in 16-bit lanes.
inline __m128i MulLanes(__m128i x, __m128i y) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each byte of four pixels times the matching lane of y (b, g, r, a).
inline __m128i MulBytes(__m128i x, __m128i y) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(MulLanes(_mm_unpacklo_epi8(x, zero), y), MulLanes(_mm_unpackhi_epi8(x, zero), y));
}

inline __m128i Over4(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(src, 24));
  const __m128i pairs = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
  const __m128i lo = MulLanes(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(pairs, pairs));
  const __m128i hi = MulLanes(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(pairs, pairs));
  return _mm_add_epi8(src, _mm_packus_epi16(lo, hi));
}
#endif

// out[k] = Over(tinted texel, out[k]) for n pixels whose texels are trow[(fu + k du) >> 16].
void BlendRun(std::uint32_t* out, int n, const std::uint32_t* trow, std::int32_t fu, std::int32_t du,
              const Tinting& t) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i tint = _mm_set1_epi64x(static_cast<long long>(t.lanes));
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
  for (; k + 4 <= n; k += 4, fu += 4 * du) {
    __m128i src =
        du == 65536
            ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(trow + (fu >> 16)))
            : _mm_setr_epi32(static_cast<int>(trow[fu >> 16]), static_cast<int>(trow[(fu + du) >> 16]),
                             static_cast<int>(trow[(fu + 2 * du) >> 16]), static_cast<int>(trow[(fu + 3 * du) >> 16]));
    if (!t.plain) src = MulBytes(src, tint);
    // Four clear texels leave the pixels as they are, four opaque ones replace them.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xffff) continue;
    auto* at = reinterpret_cast<__m128i*>(out + k);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(src, alpha), src)) == 0xffff)
      _mm_storeu_si128(at, src);
    else
      _mm_storeu_si128(at, Over4(src, _mm_loadu_si128(at)));
  }
#endif
  for (; k < n; ++k, fu += du) out[k] = Over(Tinted(trow[fu >> 16], t), out[k]);
}

// out[k] = trow[(fu + k du) >> 16].
void CopyRun(std::uint32_t* out, int n, const std::uint32_t* trow, std::int32_t fu, std::int32_t du) {
  int k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= n; k += 4, fu += 4 * du)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + k),
        _mm_setr_epi32(static_cast<int>(trow[fu >> 16]), static_cast<int>(trow[(fu + du) >> 16]),
                       static_cast<int>(trow[(fu + 2 * du) >> 16]), static_cast<int>(trow[(fu + 3 * du) >> 16])));
#endif
  for (; k < n; ++k, fu += du) out[k] = trow[fu >> 16];
}

// out[k] = tinted trow[(fu + k du) >> 16], for opaque texels under an opaque tint.
void TintRun(std::uint32_t* out, int n, const std::uint32_t* trow, std::int32_t fu, std::int32_t du, const Tinting& t) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i tint = _mm_set1_epi64x(static_cast<long long>(t.lanes));
  for (; k + 4 <= n; k += 4, fu += 4 * du) {
    const __m128i src =
        du == 65536
            ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(trow + (fu >> 16)))
            : _mm_setr_epi32(static_cast<int>(trow[fu >> 16]), static_cast<int>(trow[(fu + du) >> 16]),
                             static_cast<int>(trow[(fu + 2 * du) >> 16]), static_cast<int>(trow[(fu + 3 * du) >> 16]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), MulBytes(src, tint));
  }
#endif
  for (; k < n; ++k, fu += du) out[k] = Tint(trow[fu >> 16], t.r, t.g, t.b, t.a);
}

// out[k] = Over(colour, out[k]).
void BlendColour(std::uint32_t* out, int n, std::uint32_t colour) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i src = _mm_set1_epi32(static_cast<int>(colour));
  for (; k + 4 <= n; k += 4) {
    auto* at = reinterpret_cast<__m128i*>(out + k);
    _mm_storeu_si128(at, Over4(src, _mm_loadu_si128(at)));
  }
#endif
  for (; k < n; ++k) out[k] = Over(colour, out[k]);
}

// How many pixels k >= 0 have fu + k du < end, for 0 < du and end - fu < 2^32: ceil((end - fu) / du)
// through reciprocal = ceil(2^32 / du), which gives the quotient or one more, then made exact.
inline std::int64_t PixelsBefore(std::int64_t end, std::int64_t fu, std::int64_t du, std::uint64_t reciprocal) {
  if (end <= fu) return 0;
  const auto a = static_cast<std::uint64_t>(end - fu);
  auto k = static_cast<std::int64_t>((a * reciprocal) >> 32);
  if (static_cast<std::uint64_t>(k * du) < a)
    ++k;
  else if (static_cast<std::uint64_t>((k - 1) * du) >= a)
    --k;
  return k;
}

// Pixel by pixel from the texel at fu (16.16 fixed point, absolute in the texture row), stepping du.
void SampledSpan(std::uint32_t* out, int n, const std::uint32_t* trow, std::int32_t fu, std::int32_t du,
                 const Tinting& t) {
  for (int k = 0; k < n; ++k, fu += du) {
    const std::uint32_t texel = Tinted(trow[fu >> 16], t);
    const std::uint32_t a = texel >> 24;
    if (a == 255)
      out[k] = texel;
    else if (a != 0)
      out[k] = Over(texel, out[k]);
  }
}

// One row of an upright quad, run by run of the texture row's alpha classes: clear runs are
// skipped, opaque ones copied, mixed ones blended. Over leaves a pixel as it is under a clear texel
// and replaces it under an opaque one, so this equals blending every pixel.
void UprightSpan(std::uint32_t* row, int x, int x1, const std::uint32_t* trow, const TexelRuns::Run* run,
                 std::int32_t fu, std::int32_t du, std::uint64_t reciprocal, const Tinting& t) {
  if (!run || du < 0) {
    SampledSpan(row + x, x1 - x, trow, fu, du, t);
    return;
  }
  for (;;) {
    const int tx = fu >> 16;
    while (run->end <= tx) ++run;  // a step of more than one texel may pass over short runs
    const int n = du == 0 ? x1 - x
                          : static_cast<int>(std::min<std::int64_t>(
                                x1 - x, PixelsBefore(std::int64_t{run->end} << 16, fu, du, reciprocal)));
    std::uint32_t* out = row + x;
    if (run->kind == TexelRuns::kOpaque && (t.plain || t.a == 255)) {
      if (t.plain && du == 65536) {
        std::memcpy(out, trow + tx, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
      } else if (t.plain) {
        CopyRun(out, n, trow, fu, du);
      } else {
        TintRun(out, n, trow, fu, du, t);
      }
    } else if (run->kind != TexelRuns::kClear) {
      BlendRun(out, n, trow, fu, du, t);
    }
    x += n;
    if (x >= x1) return;
    fu += n * du;
  }
}

// Narrows [xa, xb) to the pixels of a row whose centre has start + slope x in [0, 1).
void Limit(float start, float slope, float& xa, float& xb) {
  if (std::fabs(slope) < 1e-12f) {
    if (start + slope * 0.5f < 0 || start >= 1) xb = xa;  // this row misses the quad
    return;
  }
  float lo = (0 - start) / slope - 0.5f, hi = (1 - start) / slope - 0.5f;
  if (lo > hi) std::swap(lo, hi);
  xa = std::max(xa, std::ceil(lo));
  xb = std::min(xb, std::ceil(hi));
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

void SoftwareRaster::SetTarget(bool layer) {
  Flush();
  target_ = layer ? &layer_ : &screen_;
}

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

void SoftwareRaster::Clear(Color c) {
  Flush();
  if (target_ == &screen_) {
    // Mostly the world layer is copied over it next: clear only when something else comes first.
    pendingClear_ = Premultiplied(c);
    clearPending_ = true;
    return;
  }
  std::fill(target_->begin(), target_->end(), Premultiplied(c));
}

void SoftwareRaster::ApplyClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  std::fill(screen_.begin(), screen_.end(), pendingClear_);
}

void SoftwareRaster::CopyLayerToScreen() {
  Flush();
  clearPending_ = false;
  screen_ = layer_;
}

void SoftwareRaster::Fill(const Rect& r, Color c) {
  Op op{};
  op.fill = op.occludes = true;
  op.bx0 = std::max(clipX0_, static_cast<int>(std::lround(r.x)));
  op.bx1 = std::min(clipX1_, static_cast<int>(std::lround(r.x + r.w)));
  op.y0 = std::max(clipY0_, height_ - static_cast<int>(std::lround(r.y + r.h)));
  op.y1 = std::min(clipY1_, height_ - static_cast<int>(std::lround(r.y)));
  if (op.bx0 >= op.bx1 || op.y0 >= op.y1) return;
  op.cx0 = clipX0_, op.cx1 = clipX1_;
  op.solid = Premultiplied(c);
  ops_.push_back(op);
  if (target_ != &layer_) Flush();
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
  Op op{};
  op.tw = texture ? texture->Width() : 0;
  op.texels = texels;
  if (texture && !texture->Runs().Empty()) op.runStarts = texture->Runs().Starts(), op.runs = texture->Runs().Base();
  op.ia = e2.y / det, op.ib = -e2.x / det, op.id = -e1.y / det, op.ie = e1.x / det;
  op.ik = -(op.ia * o.x + op.ib * o.y), op.im = -(op.id * o.x + op.ie * o.y);
  op.upright = op.id == 0 && op.ia > 0;  // neither turned nor mirrored across x: straight texel rows

  const Vec2 p2 = flip(c[2]);
  const float minY = std::min({o.y, p1.y, p2.y, p3.y}), maxY = std::max({o.y, p1.y, p2.y, p3.y});
  const float minX = std::min({o.x, p1.x, p2.x, p3.x}), maxX = std::max({o.x, p1.x, p2.x, p3.x});
  op.y0 = std::max(clipY0_, static_cast<int>(std::floor(minY)));
  op.y1 = std::min(clipY1_, static_cast<int>(std::ceil(maxY)));
  // Texel positions along a row are reckoned from where the row enters the screen, not the clip,
  // so a redraw of a clipped part lands on exactly the texels of a whole redraw.
  op.bx0 = std::max(0, static_cast<int>(std::floor(minX)));
  op.bx1 = std::min(width_, static_cast<int>(std::ceil(maxX)));
  if (op.y0 >= op.y1 || std::max(op.bx0, clipX0_) >= std::min(op.bx1, clipX1_)) return;
  op.cx0 = clipX0_, op.cx1 = clipX1_;

  op.ta = Byte(color.a);
  op.tr = Mul(Byte(color.r), op.ta), op.tg = Mul(Byte(color.g), op.ta), op.tb = Mul(Byte(color.b), op.ta);
  op.plain = op.ta == 255 && op.tr == 255 && op.tg == 255 && op.tb == 255;
  op.tintLanes = std::uint64_t{op.ta} << 48 | std::uint64_t{op.tr} << 32 | std::uint64_t{op.tg} << 16 | op.tb;
  op.solid = Premultiplied(color);
  op.u = u, op.v = v, op.w = w, op.h = h;
  op.umax = static_cast<int>(u + w) - 1, op.vmax = static_cast<int>(v + h) - 1;
  op.occludes = texture ? op.ta == 255 : op.solid >> 24 == 255;
  const bool whole = u == std::floor(u) && v == std::floor(v) && w == std::floor(w) && h == std::floor(h);
  if (texture && op.upright && whole) {
    if (const Texture::Region* r =
            texture->RegionOf(static_cast<int>(u), static_cast<int>(v), static_cast<int>(w), static_cast<int>(h))) {
      op.texels = r->texels, op.tw = r->pitch, op.runStarts = r->starts, op.runs = r->runs;
      op.ox = static_cast<int>(u), op.oy = static_cast<int>(v);
      if (target_ == &layer_ && op.occludes) op.cores = r->cores;
    }
  }
  op.steady = texels && op.upright && op.ib == 0;
  if (op.steady) {
    // s does not change down the quad (0 y), so neither do the row's pixels and texel columns.
    const float s0 = op.ib * 0.5f + op.ik;
    float xa = static_cast<float>(op.bx0), xb = static_cast<float>(op.bx1);
    Limit(s0, op.ia, xa, xb);
    op.columns.rx0 = static_cast<int>(xa), op.columns.rx1 = static_cast<int>(xb);
    if (op.columns.rx0 >= op.columns.rx1) return;
    Columns(op, s0 + op.ia * (static_cast<float>(op.columns.rx0) + 0.5f), op.columns);
  }
  ops_.push_back(op);
  if (target_ != &layer_) Flush();
}

void SoftwareRaster::Columns(const Op& op, float s, RowSpan& span) {
  constexpr float kFix = 65536.f;
  // Keep the last pixel's texel inside the region whatever the rounding.
  const int last = span.rx1 - 1 - span.rx0;
  const float uLast =
      std::min(op.u + (s + op.ia * static_cast<float>(last)) * op.w, static_cast<float>(op.umax) + 0.999f);
  const float uFirst = std::max(op.u + s * op.w, op.u);
  const std::int32_t du = last > 0 ? static_cast<std::int32_t>((uLast - uFirst) * kFix / static_cast<float>(last)) : 0;
  span.fu = static_cast<std::int32_t>(uFirst * kFix) - (std::int64_t{op.ox} << 16), span.du = du;
  span.reciprocal =
      du > 0 ? ((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(du) - 1) / static_cast<std::uint64_t>(du) : 0;
}

bool SoftwareRaster::RowOf(const Op& op, int y, RowSpan& span) const {
  if (op.fill) {
    span.rx0 = span.core0 = op.bx0;
    span.rx1 = span.core1 = op.bx1;
    return true;
  }
  const float py = static_cast<float>(y) + 0.5f;
  // s and t along this row are linear in x: find where both lie in [0, 1).
  const float t0 = op.ie * py + op.im;
  if (op.steady) {
    if (t0 + op.id * 0.5f < 0 || t0 >= 1) return false;
    span = op.columns;
  } else {
    const float s0 = op.ib * py + op.ik;
    float xa = static_cast<float>(op.bx0), xb = static_cast<float>(op.bx1);
    Limit(s0, op.ia, xa, xb);
    Limit(t0, op.id, xa, xb);
    span.rx0 = static_cast<int>(xa), span.rx1 = static_cast<int>(xb);
    if (span.rx0 >= span.rx1) return false;
    span.core0 = span.core1 = 0;
    if (!op.texels) {
      if (op.occludes) span.core0 = span.rx0, span.core1 = span.rx1;
      return true;
    }
    const float px = static_cast<float>(span.rx0) + 0.5f;
    const float s = s0 + op.ia * px, t = t0 + op.id * px;
    if (!op.upright) {
      // Turned or mirrored: both texel coordinates step along the row.
      constexpr float kFix = 65536.f;
      span.du = static_cast<std::int64_t>(op.ia * op.w * kFix),
      span.dv = static_cast<std::int64_t>(-op.id * op.h * kFix);
      span.fu = static_cast<std::int64_t>((op.u + s * op.w) * kFix);
      span.fv = static_cast<std::int64_t>((op.v + (1 - t) * op.h) * kFix);
      return true;
    }
    Columns(op, s, span);
  }
  span.core0 = span.core1 = 0;
  const float t = t0 + op.id * (static_cast<float>(span.rx0) + 0.5f);
  // Texture rows run downwards while t runs upwards.
  const int ty = std::clamp(static_cast<int>(op.v + (1 - t) * op.h), static_cast<int>(op.v), op.vmax);
  const std::size_t rowStart = static_cast<std::size_t>(ty - op.oy) * static_cast<std::size_t>(op.tw);
  span.trow = op.texels + rowStart;
  span.runs = op.runs ? op.runs + op.runStarts[ty - op.oy] : nullptr;
  if (op.cores && span.runs && span.du >= 0) {
    const std::uint16_t* core = op.cores + 2 * (ty - static_cast<int>(op.v));
    const std::int64_t r0 = std::int64_t{core[0]} << 16, r1 = std::int64_t{core[1]} << 16;
    if (r0 < r1) {
      if (span.du == 0) {
        if (span.fu >= r0 && span.fu < r1) span.core0 = span.rx0, span.core1 = span.rx1;
      } else {
        // The pixels k whose texel (fu + k du) >> 16 lies in the run.
        const std::int64_t k0 = PixelsBefore(r0, span.fu, span.du, span.reciprocal);
        const std::int64_t k1 = PixelsBefore(r1, span.fu, span.du, span.reciprocal);
        span.core0 = span.rx0 + static_cast<int>(k0);
        span.core1 = span.rx0 + static_cast<int>(std::min<std::int64_t>(span.rx1 - span.rx0, k1));
      }
    }
  }
  return true;
}

void SoftwareRaster::DrawRow(const Op& op, const RowSpan& span, int x0, int x1, std::uint32_t* row) const {
  if (op.fill || (!op.texels && op.solid >> 24 == 255)) {
    std::fill(row + x0, row + x1, op.solid);
    return;
  }
  if (!op.texels) {
    BlendColour(row + x0, x1 - x0, op.solid);
    return;
  }
  const Tinting tint{op.tr, op.tg, op.tb, op.ta, op.plain, op.tintLanes};
  const std::int64_t skip = x0 - span.rx0;
  if (op.upright) {
    const auto du = static_cast<std::int32_t>(span.du);
    UprightSpan(row, x0, x1, span.trow, span.runs,
                static_cast<std::int32_t>(span.fu) + static_cast<std::int32_t>(skip) * du, du, span.reciprocal, tint);
    return;
  }
  const int tw = op.tw;
  std::int64_t fu = span.fu + skip * span.du, fv = span.fv + skip * span.dv;
  for (int x = x0; x < x1; ++x, fu += span.du, fv += span.dv) {
    const int tx = std::clamp(static_cast<int>(fu >> 16), static_cast<int>(op.u), op.umax);
    const int ty = std::clamp(static_cast<int>(fv >> 16), static_cast<int>(op.v), op.vmax);
    const std::uint32_t texel = Tinted(
        op.texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)], tint);
    const std::uint32_t a = texel >> 24;
    if (a == 255)
      row[x] = texel;
    else if (a != 0)
      row[x] = Over(texel, row[x]);
  }
}

void SoftwareRaster::Cover(std::vector<Part>& covered, int x0, int x1) {
  std::size_t i = 0;
  while (i < covered.size() && covered[i].x1 < x0) ++i;
  std::size_t j = i;
  int m0 = x0, m1 = x1;
  for (; j < covered.size() && covered[j].x0 <= x1; ++j)
    m0 = std::min(m0, covered[j].x0), m1 = std::max(m1, covered[j].x1);
  if (i == j) {
    covered.insert(covered.begin() + static_cast<std::ptrdiff_t>(i), Part{x0, x1, 0});
    return;
  }
  covered[i] = {m0, m1, 0};
  covered.erase(covered.begin() + static_cast<std::ptrdiff_t>(i + 1), covered.begin() + static_cast<std::ptrdiff_t>(j));
}

void SoftwareRaster::Flush() {
  if (ops_.empty()) return;
  if (target_ == &screen_) ApplyClear();
  DrawRows();
  ops_.clear();
}

// The second drawing thread: sleeps until a large flush hands it its blocks of rows.
class SoftwareRaster::Helper {
 public:
  explicit Helper(const SoftwareRaster& raster, Rows& rows) : thread_([this, &raster, &rows] { Run(raster, rows); }) {}
  ~Helper() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  void Start() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      busy_ = true;
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return !busy_; });
  }

 private:
  void Run(const SoftwareRaster& raster, Rows& rows) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return busy_ || quit_; });
      if (quit_) return;
      lock.unlock();
      raster.DrawBlocks(rows, 1, 2);
      lock.lock();
      busy_ = false;
      wake_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool busy_ = false, quit_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

SoftwareRaster::~SoftwareRaster() = default;

namespace {
constexpr int kBlockRows = 8;
// Rows times ops below which a second thread costs more to wake than it saves.
constexpr std::int64_t kThreadedWork = 16000;

// Whether this process may run on more than one core (a process pinned to one core would only
// take turns between the two threads).
bool ManyCores() {
#if defined(__linux__)
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores) > 1;
#endif
  return std::thread::hardware_concurrency() > 1;
}
}  // namespace

void SoftwareRaster::DrawRows() {
  const auto at = [this](int i) -> const Op& { return ops_[static_cast<std::size_t>(i)]; };
  byTop_.resize(ops_.size());
  for (std::size_t i = 0; i < byTop_.size(); ++i) byTop_[i] = static_cast<int>(i);
  std::sort(byTop_.begin(), byTop_.end(),
            [&](int a, int b) { return at(a).y0 != at(b).y0 ? at(a).y0 < at(b).y0 : a < b; });
  std::int64_t work = 0;
  flushX0_ = width_, flushX1_ = 0;
  for (const Op& op : ops_) {
    work += op.y1 - op.y0;
    flushX0_ = std::min(flushX0_, op.cx0), flushX1_ = std::max(flushX1_, op.cx1);
  }
  static const bool manyCores = ManyCores();
  if (work < kThreadedWork || !manyCores) {
    DrawBlocks(rows_[0], 0, 1);
    return;
  }
  if (!helper_) helper_ = std::make_unique<Helper>(*this, rows_[1]);
  helper_->Start();
  DrawBlocks(rows_[0], 0, 2);
  helper_->Wait();
}

void SoftwareRaster::DrawBlocks(Rows& rows, int phase, int stride) const {
  const auto at = [this](int i) -> const Op& { return ops_[static_cast<std::size_t>(i)]; };
  std::vector<Active>& active = rows.active;
  std::vector<Part>& parts = rows.parts;
  std::vector<Part>& covered = rows.covered;
  active.clear();
  std::size_t next = 0;
  int firstEnd = 0;  // the first row past an active op
  for (int y = at(byTop_[0]).y0;; ++y) {
    if (y >= firstEnd) {
      std::erase_if(active, [y](const Active& a) { return a.y1 <= y; });
      firstEnd = INT_MAX;
      for (const Active& a : active) firstEnd = std::min(firstEnd, a.y1);
    }
    for (; next < byTop_.size() && at(byTop_[next]).y0 <= y; ++next) {
      const int i = byTop_[next];
      const Op& op = at(i);
      const auto place =
          std::upper_bound(active.begin(), active.end(), i, [](int k, const Active& a) { return k < a.index; });
      active.insert(place, Active{i, op.y1, std::max(op.bx0, op.cx0), std::min(op.bx1, op.cx1)});
      firstEnd = std::min(firstEnd, op.y1);
    }
    if (active.empty()) {
      if (next == byTop_.size()) break;
      y = at(byTop_[next]).y0 - 1;
      continue;
    }
    if (y / kBlockRows % stride != phase) continue;
    // Front to back: what of each op is not hidden behind a nearer opaque pixel.
    const std::size_t n = active.size();
    if (rows.spans.size() < n) rows.spans.resize(n);
    parts.clear();
    covered.clear();
    for (std::size_t j = n; j-- > 0;) {
      const Active& a = active[j];
      if (!covered.empty()) {
        const auto hides = std::find_if(covered.begin(), covered.end(), [&](const Part& c) { return c.x1 >= a.bx1; });
        if (hides != covered.end() && hides->x0 <= a.bx0) continue;  // the op's box is hidden on this row
      }
      const Op& op = at(a.index);
      RowSpan& span = rows.spans[j];
      if (!RowOf(op, y, span)) continue;
      const int x0 = std::max(span.rx0, op.cx0), x1 = std::min(span.rx1, op.cx1);
      if (x0 >= x1) continue;
      const int slot = static_cast<int>(j);
      int from = x0;
      for (const Part& c : covered) {
        if (c.x1 <= from) continue;
        if (c.x0 >= x1) break;
        if (c.x0 > from) parts.push_back({from, c.x0, slot});
        from = std::max(from, c.x1);
      }
      if (from < x1) parts.push_back({from, x1, slot});
      const int c0 = std::max(span.core0, op.cx0), c1 = std::min(span.core1, op.cx1);
      if (op.occludes && c0 < c1) {
        Cover(covered, c0, c1);
        if (covered.size() == 1 && covered[0].x0 <= flushX0_ && covered[0].x1 >= flushX1_) break;  // all hidden below
      }
    }
    // Back to front: draw the parts that show.
    std::uint32_t* row = target_->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (std::size_t k = parts.size(); k-- > 0;) {
      const Part& p = parts[k];
      DrawRow(at(active[static_cast<std::size_t>(p.slot)].index), rows.spans[static_cast<std::size_t>(p.slot)], p.x0,
              p.x1, row);
    }
  }
}

SurfacePtr SoftwareRaster::Capture() {
  Flush();
  ApplyClear();
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  for (int y = 0; y < height_; ++y) {
    auto* out = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    const std::uint32_t* in = screen_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x, out += 4) {
      const std::uint32_t p = in[x], a = p >> 24;
      const auto straight = [a](std::uint32_t c) {
        return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0;
      };
      out[0] = static_cast<Uint8>(straight((p >> 16) & 255));
      out[1] = static_cast<Uint8>(straight((p >> 8) & 255));
      out[2] = static_cast<Uint8>(straight(p & 255));
      out[3] = static_cast<Uint8>(a);
    }
  }
  return s;
}

void SoftwareRaster::CopyScreen(void* pixels, int pitch) {
  Flush();
  ApplyClear();
  const std::size_t row = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  for (int y = 0; y < height_; ++y)
    std::memcpy(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                screen_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_), row);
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
