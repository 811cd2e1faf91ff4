/*
 * Float image operations on pixels whose colour is already multiplied by alpha. Color values are
 * not multiplied: Blend and Recolor do that as they write, while FromRgba8 and ToRgba8 convert at
 * the borders to 8-bit data. Because of this form, the filters can average all four channels
 * alike, without transparent pixels tinting the edges. Operations either change the image in place
 * or return a new one.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace AssetGen {

// Only the colour channels are scaled from 0..255; alpha is already expected in 0..1.
Color Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Alpha is mixed too, and t is not clamped, so values outside 0..1 run past the two colours.
Color Mix(Color x, Color y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Channels are capped, so 0.8 with factor 1.5 gives 1.0; alpha is left alone.
Color Shade(Color c, float factor) {
  auto f = [factor](float v) { return std::clamp(v * factor, 0.0f, 1.0f); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Bounds Union(const Bounds& a, const Bounds& b) {
  // An empty box must not take part in the min and max below, or its corners would stretch the
  // result.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Image::Image(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("image size must be positive");
}

void Image::Blend(int x, int y, Color c, float coverage) {
  // Pixels off the image are dropped, so shapes may overhang the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Half-transparent red at coverage 0.5 gives a = 0.25. Over opaque white that leaves red 1,
  // green and blue 0.75, and alpha 1.
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  Pixel& d = At(x, y);
  const float keep = 1.0f - a;
  d.r = c.r * a + d.r * keep;
  d.g = c.g * a + d.g * keep;
  d.b = c.b * a + d.b * keep;
  d.a = a + d.a * keep;
}

void Image::Draw(const Image& src, int dx, int dy, float opacity) {
  const int x0 = std::max(0, dx), y0 = std::max(0, dy);
  // The loop covers only the overlap of both images, so dx and dy may be negative or put src
  // wholly outside.
  const int x1 = std::min(width_, dx + src.width_), y1 = std::min(height_, dy + src.height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Pixel& s = src.At(x - dx, y - dy);
      const float a = s.a * opacity;
      if (a <= 0.0f) continue;
      Pixel& d = At(x, y);
      const float keep = 1.0f - a;
      // The source colour already contains its alpha, so it is scaled by opacity alone; using a
      // here would apply alpha twice.
      d.r = s.r * opacity + d.r * keep;
      d.g = s.g * opacity + d.g * keep;
      d.b = s.b * opacity + d.b * keep;
      d.a = a + d.a * keep;
    }
  }
}

// The mask is aligned at the top left, and anything beyond its size is cleared. All four channels
// are scaled to keep colour and alpha in step.
void Image::MaskBy(const Image& mask) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float m = (x < mask.width_ && y < mask.height_) ? mask.At(x, y).a : 0.0f;
      Pixel& p = At(x, y);
      p.r *= m;
      p.g *= m;
      p.b *= m;
      p.a *= m;
    }
  }
}

// The old colour is discarded and only its alpha survives, scaled by that of c.
void Image::Recolor(Color c) {
  for (Pixel& p : pixels_) {
    const float a = p.a * c.a;
    p = {c.r * a, c.g * a, c.b * a, a};
  }
}

namespace {

// One source sample and its share; the shares for one output add up to 1, so flat areas keep their
// value.
struct Tap {
  int index;
  float weight;
};

// Per output index, the source taps of a 1-D resample from n to m samples.
std::vector<std::vector<Tap>> ResampleTaps(int n, int m) {
  std::vector<std::vector<Tap>> taps(m);
  const double scale = static_cast<double>(n) / m;
  for (int i = 0; i < m; ++i) {
    auto& list = taps[i];
    if (scale >= 1.0) {
      // Shrinking: each output averages the source interval it covers.
      const double a = i * scale, b = (i + 1) * scale;
      for (int j = static_cast<int>(std::floor(a)); j < static_cast<int>(std::ceil(b)); ++j) {
        // The overlap of source sample j with the interval. Going from 3 to 2 samples, scale is
        // 1.5 and output 0 takes sample 0 with weight 0.667 and sample 1 with 0.333.
        const double w = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
        // The small threshold drops slivers that come from rounding at the interval's ends.
        if (w > 1e-9 && j >= 0 && j < n) list.push_back({j, static_cast<float>(w / scale)});
      }
    } else {
      // Growing: linear interpolation between the two nearest source centres.
      const double c = (i + 0.5) * scale - 0.5;
      const int j = static_cast<int>(std::floor(c));
      const float t = static_cast<float>(c - j);
      // Clamping repeats the border sample. Going from 2 to 4, output 0 has c = -0.25, so both
      // taps land on sample 0 with weights 0.25 and 0.75.
      list.push_back({std::clamp(j, 0, n - 1), 1.0f - t});
      list.push_back({std::clamp(j + 1, 0, n - 1), t});
    }
  }
  return taps;
}

}  // namespace

// Resamples the rows to the new width first, then the columns to the new height. Each axis picks
// its own method, so one may shrink while the other grows.
Image Resize(const Image& src, int width, int height) {
  const auto tx = ResampleTaps(src.Width(), width);
  const auto ty = ResampleTaps(src.Height(), height);
  Image mid(width, src.Height());
  for (int y = 0; y < src.Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      Pixel acc;
      for (const Tap& t : tx[x]) {
        const Pixel& s = src.At(t.index, y);
        acc.r += s.r * t.weight;
        acc.g += s.g * t.weight;
        acc.b += s.b * t.weight;
        acc.a += s.a * t.weight;
      }
      mid.At(x, y) = acc;
    }
  }
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Pixel acc;
      for (const Tap& t : ty[y]) {
        const Pixel& s = mid.At(x, t.index);
        acc.r += s.r * t.weight;
        acc.g += s.g * t.weight;
        acc.b += s.b * t.weight;
        acc.a += s.a * t.weight;
      }
      out.At(x, y) = acc;
    }
  }
  return out;
}

// Averages whole blocks of factor x factor pixels, so both sides must divide evenly; factor must
// be at least 1.
Image Downscale(const Image& src, int factor) {
  if (factor == 1) return src;
  if (src.Width() % factor != 0 || src.Height() % factor != 0) {
    throw std::invalid_argument("downscale: size not divisible by the factor");
  }
  Image out(src.Width() / factor, src.Height() / factor);
  const float norm = 1.0f / static_cast<float>(factor * factor);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      Pixel acc;
      for (int j = 0; j < factor; ++j) {
        for (int i = 0; i < factor; ++i) {
          const Pixel& s = src.At(x * factor + i, y * factor + j);
          acc.r += s.r;
          acc.g += s.g;
          acc.b += s.b;
          acc.a += s.a;
        }
      }
      out.At(x, y) = {acc.r * norm, acc.g * norm, acc.b * norm, acc.a * norm};
    }
  }
  return out;
}

namespace {

// One running-sum box pass of half-width r along x (horizontal) or y.
void BoxPass(const Image& src, Image& dst, int r, bool horizontal) {
  const int w = src.Width(), h = src.Height();
  const int n = horizontal ? w : h, lines = horizontal ? h : w;
  const float norm = 1.0f / static_cast<float>(2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    static const Pixel clear{};
    auto at = [&](int i) -> const Pixel& {
      // Samples beyond the line count as transparent, so content touching the border fades there.
      if (i < 0 || i >= n) return clear;
      return horizontal ? src.At(i, line) : src.At(line, i);
    };
    Pixel sum;
    // Sums the window around sample 0; the loop below only slides it.
    for (int i = -r; i <= r; ++i) {
      const Pixel& p = at(i);
      sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
    }
    for (int i = 0; i < n; ++i) {
      Pixel& d = horizontal ? dst.At(i, line) : dst.At(line, i);
      d = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
      const Pixel& add = at(i + r + 1);
      // With r = 1, after output 0 sample 2 enters and sample -1 leaves. The cost therefore does
      // not depend on r. The sample leaving is read again from src after its output was written,
      // so src and dst must be different images.
      const Pixel& sub = at(i - r);
      sum.r += add.r - sub.r, sum.g += add.g - sub.g, sum.b += add.b - sub.b, sum.a += add.a - sub.a;
    }
  }
}

}  // namespace

Image Blur(const Image& src, float radius) {
  // radius is about two standard deviations; three box passes approximate the gaussian.
  const float sigma = std::max(radius * 0.5f, 0.1f);
  // Three boxes of width 2r + 1 have the variance sigma squared when (2r + 1) squared is 4 * sigma
  // squared + 1. A radius of 8 gives sigma 4, then 3.53, so r is 4. The minimum of 1 means that
  // even radius 0 blurs a little.
  const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f)));
  Image a = src, b(src.Width(), src.Height());
  for (int pass = 0; pass < 3; ++pass) {
    // The two passes go from a to b and back, so the result is in a after each round.
    BoxPass(a, b, r, true);
    BoxPass(b, a, r, false);
  }
  return a;
}

namespace {

// Felzenszwalb's 1-D squared distance transform of f (in place), with scratch buffers.
void DistanceLine(std::vector<float>& f, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
  const int n = static_cast<int>(f.size());
  constexpr float inf = std::numeric_limits<float>::infinity();
  // v[0..k] holds the positions of the parabolas forming the lower envelope, and parabola i is
  // lowest between z[i] and z[i + 1]. Hence z needs one entry more than f.
  int k = 0;
  v[0] = 0;
  z[0] = -inf;
  z[1] = inf;
  for (int q = 1; q < n; ++q) {
    // Points without a distance are skipped, because subtracting infinities below would give NaN.
    if (f[q] == inf) continue;
    // Position 0 was only a placeholder; the first finite point replaces it.
    if (f[v[k]] == inf) {
      v[k] = q;
      continue;
    }
    // Where the parabolas at q and v[k] cross. Zeros at 2 and 6 give (36 - 4) / 8 = 4, midway
    // between them.
    float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * (q - v[k]));
    // A crossing at or before the start of the last parabola means that one is nowhere lowest, so
    // it is removed and the crossing is recomputed.
    while (k > 0 && s <= z[k]) {
      --k;
      s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * (q - v[k]));
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = inf;
  }
  // The second sweep reads the envelope from left to right, so k only moves forward, and the
  // infinite last bound stops it.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const float dq = static_cast<float>(q - v[k]);
    d[q] = f[v[k]] == inf ? inf : dq * dq + f[v[k]];
  }
  f = d;
}

}  // namespace

// Grows the shape by turning each pixel's distance to the nearest solid pixel into coverage. The
// output has the size of src, so growth past the border is cut off and callers need to leave a
// margin.
Image Dilate(const Image& src, float radius) {
  const int w = src.Width(), h = src.Height();
  constexpr float inf = std::numeric_limits<float>::infinity();
  std::vector<float> dist(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) dist[static_cast<size_t>(y) * w + x] = src.At(x, y).a >= 0.5f ? 0.0f : inf;
  }
  const int n = std::max(w, h);
  // z and v are sized for the longer side and reused. f and d are resized for each direction,
  // since DistanceLine takes its length from f and copies d back over it.
  std::vector<float> f, d(n), z(n + 1);
  std::vector<int> v(n);
  for (int x = 0; x < w; ++x) {
    f.resize(h);
    d.resize(h);
    for (int y = 0; y < h; ++y) f[y] = dist[static_cast<size_t>(y) * w + x];
    // Columns first: this leaves squared vertical distances, and the row pass below adds the
    // horizontal part to them.
    DistanceLine(f, d, v, z);
    for (int y = 0; y < h; ++y) dist[static_cast<size_t>(y) * w + x] = f[y];
  }
  for (int y = 0; y < h; ++y) {
    f.assign(dist.begin() + static_cast<long>(y) * w, dist.begin() + static_cast<long>(y + 1) * w);
    d.resize(w);
    DistanceLine(f, d, v, z);
    std::copy(f.begin(), f.end(), dist.begin() + static_cast<long>(y) * w);
  }
  Image out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With no solid pixel the distance stays infinite, so grown is 0 and the source alpha passes
      // through.
      const float dd = std::sqrt(dist[static_cast<size_t>(y) * w + x]);
      // Inside pixel centres lie about half a pixel within the edge.
      const float grown = std::clamp(radius + 1.0f - dd, 0.0f, 1.0f);
      // With radius 3, a distance of 3 gives 1, 3.5 gives 0.5 and 4 gives 0. Taking the maximum
      // keeps faint source pixels that were below the 0.5 cut.
      const float a = std::max(src.At(x, y).a, grown);
      // The result is white coverage whatever colour src had; Recolor can tint it.
      out.At(x, y) = {a, a, a, a};
    }
  }
  return out;
}

// The box may reach beyond src, and those pixels are simply not copied. An empty box throws from
// the Image constructor.
Image Crop(const Image& src, const Bounds& r) {
  Image out(r.Width(), r.Height());
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      if (x >= 0 && y >= 0 && x < src.Width() && y < src.Height()) out.At(x - r.x0, y - r.y0) = src.At(x, y);
    }
  }
  return out;
}

Bounds AlphaBounds(const Image& src, float threshold) {
  // Starts inside out, so that the first pixel found sets all four edges.
  Bounds b{src.Width(), src.Height(), 0, 0};
  for (int y = 0; y < src.Height(); ++y) {
    for (int x = 0; x < src.Width(); ++x) {
      if (src.At(x, y).a > threshold) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        // The far edges are exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
    }
  }
  if (b.Empty()) return {};
  return b;
}

std::vector<uint8_t> ToRgba8(const Image& src) {
  std::vector<uint8_t> out(static_cast<size_t>(src.Width()) * src.Height() * 4);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  size_t i = 0;
  for (int y = 0; y < src.Height(); ++y) {
    for (int x = 0; x < src.Width(); ++x) {
      const Pixel& p = src.At(x, y);
      const float a = std::clamp(p.a, 0.0f, 1.0f);
      // Divides alpha back out of the colour. Fully transparent pixels become black instead of
      // dividing by zero; red 0.25 at alpha 0.5 is stored as 128, 128.
      const float inv = a > 0.0f ? 1.0f / a : 0.0f;
      out[i++] = q(p.r * inv);
      out[i++] = q(p.g * inv);
      out[i++] = q(p.b * inv);
      out[i++] = q(a);
    }
  }
  return out;
}

Image FromRgba8(const uint8_t* rgba, int width, int height, int pitch) {
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    // The pitch is in bytes and may be larger than width * 4.
    const uint8_t* row = rgba + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const float a = row[x * 4 + 3] / 255.0f;
      out.At(x, y) = {row[x * 4] / 255.0f * a, row[x * 4 + 1] / 255.0f * a, row[x * 4 + 2] / 255.0f * a, a};
    }
  }
  return out;
}

}  // namespace AssetGen
