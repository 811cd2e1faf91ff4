#include "platform/PixelSpans.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Pixels {

std::uint32_t Byte(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

std::uint32_t Premultiplied(Color c) {
  const std::uint32_t a = Byte(c.a);
  return a << 24 | Mul(Byte(c.r), a) << 16 | Mul(Byte(c.g), a) << 8 | Mul(Byte(c.b), a);
}

Tinting TintOf(Color c) {
  Tinting t;
  t.a = Byte(c.a);
  t.r = Mul(Byte(c.r), t.a), t.g = Mul(Byte(c.g), t.a), t.b = Mul(Byte(c.b), t.a);
  t.plain = t.a == 255 && t.r == 255 && t.g == 255 && t.b == 255;
  t.lanes = std::uint64_t{t.a} << 48 | std::uint64_t{t.r} << 32 | std::uint64_t{t.g} << 16 | t.b;
  return t;
}

namespace {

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

}  // namespace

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

}  // namespace Platform::Pixels
