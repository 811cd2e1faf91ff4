#pragma once
// The working picture of every drawing step: RGBA in premultiplied floats, so that blending,
// blurring and down-scaling never darken soft edges.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace AssetGen {

// Straight (not premultiplied) colour, components 0..1.
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};
// From 0..255 components.
Color Rgb(int r, int g, int b, float a = 1.0f);
Color Mix(Color x, Color y, float t);
// Multiplies the colour part by factor (clamped to 0..1); alpha unchanged.
Color Shade(Color c, float factor);
Color WithAlpha(Color c, float a);

struct Pixel {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;  // premultiplied
};

// Inclusive-exclusive pixel rectangle.
struct Bounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};
Bounds Union(const Bounds& a, const Bounds& b);

class Image {
 public:
  Image() = default;
  Image(int width, int height);  // fully transparent

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Source-over of colour c with the given coverage (0..1); outside the picture does nothing.
  void Blend(int x, int y, Color c, float coverage);
  // Source-over of src with its top-left at (dx, dy), scaled in opacity.
  void Draw(const Image& src, int dx, int dy, float opacity = 1.0f);
  // Keeps this picture only where mask has alpha (multiplies by the mask's alpha).
  void MaskBy(const Image& mask);
  // Every pixel's colour replaced by c, keeping coverage (for silhouettes and glyph inks).
  void Recolor(Color c);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Pixel> pixels_;
};

// Area-averaging resample to any size: sharp and alias-free when shrinking.
Image Resize(const Image& src, int width, int height);
// Box average over factor x factor blocks; the sizes must be divisible by factor.
Image Downscale(const Image& src, int factor);
// Close to a gaussian of the given radius (three box passes per axis).
Image Blur(const Image& src, float radius);
// The alpha grown outward by radius pixels (anti-aliased), colour white: bolder strokes,
// outlines and glows.
Image Dilate(const Image& src, float radius);
Image Crop(const Image& src, const Bounds& r);
// Smallest rectangle holding every pixel with alpha above threshold (empty when none).
Bounds AlphaBounds(const Image& src, float threshold = 0.004f);
// Straight-alpha 8-bit RGBA rows, top row first, as PNG files store them.
std::vector<uint8_t> ToRgba8(const Image& src);
Image FromRgba8(const uint8_t* rgba, int width, int height, int pitch);

}  // namespace AssetGen
