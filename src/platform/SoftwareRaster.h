#pragma once
// The headless backend's own drawing: textured parallelograms (every sprite and UI quad is one)
// sampled nearest, tinted and alpha-blended into 32-bit pixels in memory. Pixels are kept
// premultiplied (0xAARRGGBB); y counts up from the bottom row in the calls, as everywhere else.

#include <cstdint>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Math.h"

namespace Platform {

class Texture;

class SoftwareRaster {
 public:
  SoftwareRaster(int width, int height);

  // Draws into the retained world layer (true) or the screen (false).
  void SetTarget(bool layer) { target_ = layer ? &layer_ : &screen_; }
  void SetClip(const Rect* clip);
  void Clear(Color c);
  // Replaces the pixels of the rectangle (clipped) with the colour.
  void Fill(const Rect& r, Color c);
  void DrawQuad(const Texture* texture, const Vec2 (&corners)[4], float u, float v, float w, float h, Color color);
  void CopyLayerToScreen() { screen_ = layer_; }
  // The screen as SDL_PIXELFORMAT_RGBA32 with straight alpha.
  SurfacePtr Capture() const;

  // Premultiplied 0xAARRGGBB pixels of a surface, for a texture.
  static std::vector<std::uint32_t> ToPixels(SDL_Surface& surface);

 private:
  int width_, height_;
  std::vector<std::uint32_t> screen_, layer_;
  std::vector<std::uint32_t>* target_;
  int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;  // rows counted from the top, half-open
};

}  // namespace Platform
