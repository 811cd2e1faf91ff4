#pragma once
// The pixel work of the headless raster: premultiplied 0xAARRGGBB pixels, tinted and blended
// source over destination, one span of a row at a time (four pixels at once with SSE2).

#include <cstdint>

#include "platform/Math.h"
#include "platform/TexelRuns.h"

namespace Platform::Pixels {

// A channel in [0, 1] as a byte, rounded.
std::uint32_t Byte(float v);
std::uint32_t Premultiplied(Color c);

// x * y / 255, rounded, for bytes.
inline std::uint32_t Mul(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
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

// The tint of a drawing's colour, as the raster applies it.
Tinting TintOf(Color c);

inline std::uint32_t Tinted(std::uint32_t texel, const Tinting& t) {
  return t.plain ? texel : Tint(texel, t.r, t.g, t.b, t.a);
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

// out[k] = Over(colour, out[k]) for n pixels.
void BlendColour(std::uint32_t* out, int n, std::uint32_t colour);

// Pixels [x, x1) of a row of an upright quad whose texel at x is trow[fu >> 16] (16.16 fixed
// point), stepping du a pixel: run by run of the texel row's alpha classes (null: pixel by
// pixel). reciprocal: ceil(2^32 / du), for counting pixels per run.
void UprightSpan(std::uint32_t* row, int x, int x1, const std::uint32_t* trow, const TexelRuns::Run* run,
                 std::int32_t fu, std::int32_t du, std::uint64_t reciprocal, const Tinting& t);

}  // namespace Platform::Pixels
