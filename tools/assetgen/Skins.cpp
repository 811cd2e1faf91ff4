/*
 * Paints the pictures of a skin pixel by pixel from a TileStyle. DrawBackground mixes a gradient,
 * a central light and one of the pattern functions, which are pure functions of the pixel's
 * position; the star pattern is instead painted over the finished gradient. DrawBackgroundSample
 * works from that result, while DrawSkinGlow needs only the style.
 */
#include "Skins.h"

#include <cmath>
#include <cstdint>

namespace AssetGen {

namespace {

// A small fixed-seed generator: the same pictures on every build and every machine.
struct Lcg {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, and divides by 2 to the 24th, so the
    // result is at least 0 and below 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

float Fract(float v) { return v - std::floor(v); }

// Seigaiha waves: rows of overlapping circles of rings; returns the pattern's strength 0..1.
float Waves(float x, float y) {
  const float r = 44.0f, w = 2.0f * r, h = r * 0.5f;
  const int row = static_cast<int>(std::floor(y / h));
  // Goes from the lower rows up and stops at the first hit, so lower fans cover those behind them.
  // Starting at row + 2 is enough: centres are 22 pixels apart, so row + 3 is more than one radius
  // (44) below the point.
  for (int j = row + 2; j >= row - 3; --j) {
    const float cy = j * h;
    const float shift = (j % 2 != 0) ? r : 0.0f;
    const float cx = std::round((x - shift) / w) * w + shift;
    const float d = std::hypot(x - cx, y - cy);
    if (d < r && y <= cy) {
      // Distance to the nearest ring line. Rings are 44 / 3.5, about 12.6 pixels apart, with lines
      // at about 6.3, 18.9, 31.4 and on the rim at 44.
      const float ring = std::abs(Fract(d / (r / 3.5f)) - 0.5f) * (r / 3.5f);
      return std::clamp(2.2f - ring, 0.0f, 1.0f);
    }
  }
  return 0.0f;
}

float Bamboo(float x, float y) {
  // Each stalk is its centre x, its width and a vertical offset that keeps the joints of different
  // stalks from lining up.
  const float stalks[][3] = {{60, 22, 0}, {190, 16, 40}, {300, 26, 90}, {470, 18, 20}, {560, 24, 130}, {680, 16, 60}};
  float s = 0.0f;
  for (const auto& st : stalks) {
    const float dx = std::abs(x - st[0]) - st[1] * 0.5f;
    const float body = std::clamp(0.5f - dx, 0.0f, 1.0f);
    // Zero in the middle of each 150 pixel period, so the first stalk has joints at y 75, 225 and
    // so on. A joint is 6 pixels tall and reaches 4 beyond the stalk's sides.
    const float node = std::abs(Fract((y + st[2]) / 150.0f) - 0.5f) * 150.0f;
    const float joint = node < 3.0f && dx < 4.0f ? 1.0f : 0.0f;
    s = std::max({s, body * 0.6f, joint});
  }
  return s;
}

float Lattice(float x, float y) {
  const float s = 64.0f;
  const float gx = std::abs(Fract(x / s) - 0.5f) * s, gy = std::abs(Fract(y / s) - 0.5f) * s;
  const float grid = std::min(std::abs(gx - s * 0.5f), std::abs(gy - s * 0.5f));
  // gx + gy is constant along a diamond's sides, and 0.7071 turns the difference into a distance
  // at right angles to them, so these lines are as thick as the grid's.
  const float diamond = std::abs(gx + gy - s * 0.32f) * 0.7071f;
  return std::clamp(2.0f - std::min(grid, diamond), 0.0f, 1.0f);
}

}  // namespace

Image DrawBackground(const TileStyle& style) {
  Image out(BackgroundWidth, BackgroundHeight);
  const float cx = BackgroundWidth * 0.5f, cy = BackgroundHeight * 0.46f;
  const float reach = std::hypot(cx, cy);
  for (int y = 0; y < BackgroundHeight; ++y) {
    for (int x = 0; x < BackgroundWidth; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      Color c = Mix(style.bgTop, style.bgBottom, py / BackgroundHeight);
      // Light where the board lies, darker corners.
      const float d = std::hypot(px - cx, py - cy) / reach;
      // 1.18 times the colour at the centre and 0.76 at the top corners, where d is 1. The centre
      // lies above the middle, so the bottom corners get darker still.
      c = Shade(c, 1.18f - 0.42f * d * d);
      float pattern = 0.0f;
      switch (style.pattern) {
        case BackgroundPattern::Waves: pattern = Waves(px, py); break;
        case BackgroundPattern::Bamboo: pattern = Bamboo(px, py); break;
        case BackgroundPattern::Lattice: pattern = Lattice(px, py); break;
        case BackgroundPattern::Stars: break;
      }
      // The pattern colour's alpha is used up as the mixing amount, so the colour itself goes in
      // opaque; otherwise the alpha would count twice.
      c = Mix(c, WithAlpha(style.bgPattern, 1.0f), pattern * style.bgPattern.a);
      out.Blend(x, y, c, 1.0f);
    }
  }
  if (style.pattern == BackgroundPattern::Stars) {
    // A moon glow at the top right and a fixed scatter of small stars.
    const float mx = BackgroundWidth * 0.8f, my = BackgroundHeight * 0.1f;
    Fill(
        out, [&](float x, float y) { return std::hypot(x - mx, y - my) - 160.0f; },
        [&](float x, float y) {
          const float t = std::hypot(x - mx, y - my) / 160.0f;
          return Color{0.7f, 0.8f, 1.0f, 0.16f * (1.0f - t) * (1.0f - t)};
        });
    Lcg rng{20261223u};
    for (int i = 0; i < 140; ++i) {
      // Each star takes five numbers from the generator, so one more or one fewer call changes
      // every later star. Multiplying two of them makes small stars more common than large ones.
      const float sx = rng.Next() * BackgroundWidth, sy = rng.Next() * BackgroundHeight;
      const float size = 0.6f + rng.Next() * rng.Next() * 2.2f, bright = 0.25f + 0.55f * rng.Next();
      const RectF r{sx, sy, sx, sy};
      Fill(
          out, Around(r, size * 4.0f + 2.0f),
          [&](float x, float y) { return std::hypot(x - sx, y - sy) - size * 3.0f; },
          [&](float x, float y) {
            const float t = std::hypot(x - sx, y - sy) / (size * 3.0f);
            // A solid core of about `size` pixels, then a faint halo. The max keeps pixels just
            // past the rim, where t exceeds 1, at zero.
            const float core = t < 0.33f ? 1.0f : std::pow(std::max(0.0f, 1.0f - t), 2.0f) * 0.5f;
            return WithAlpha(style.bgPattern, bright * core);
          });
    }
  }
  return out;
}

Image DrawBackgroundSample(const Image& background) {
  Image small = Resize(background, SampleWidth, SampleHeight);
  Image mask(SampleWidth, SampleHeight);
  const RectF r{0.0f, 0.0f, static_cast<float>(SampleWidth), static_cast<float>(SampleHeight)};
  Fill(
      mask, [&](float x, float y) { return RoundRectSdf(x, y, r.Inset(1.0f), 14.0f); },
      [](float, float) {
        return Color{1, 1, 1, 1};
      });
  small.MaskBy(mask);
  return small;
}

Image DrawSkinGlow(const TileStyle& style) {
  Image out(SkinGlowSize, SkinGlowSize);
  const float c = SkinGlowSize * 0.5f;
  for (int y = 0; y < SkinGlowSize; ++y) {
    for (int x = 0; x < SkinGlowSize; ++x) {
      const float t = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      // The falloff below would rise again past t = 1, so the corners must be skipped.
      if (t >= 1.0f) continue;
      // Smooth to zero at the rim, so the picture's square never shows.
      const float fall = (1.0f - t * t) * (1.0f - t * t);
      out.Blend(x, y, WithAlpha(style.glow, 0.32f * fall), 1.0f);
    }
  }
  return out;
}

}  // namespace AssetGen
