#pragma once
// The headless backend's own drawing: textured parallelograms (every sprite and UI quad is one)
// sampled nearest, tinted and alpha-blended into 32-bit pixels in memory. Pixels are kept
// premultiplied (0xAARRGGBB); y counts up from the bottom row in the calls, as everywhere else.
//
// Drawing into the world layer is collected and done row by row at the next Flush: each row is
// walked front to back first, so pixels that a nearer opaque pixel will replace are never drawn.
// Each drawing keeps the clip it was made under, so redraws of many rectangles apart from each
// other are one flush.
// The picture is the same as drawing every quad in turn; drawing to the screen is done at once.
// A large flush (most of the screen) is drawn by two threads, each taking every other block of
// rows; a row is drawn the same whichever thread draws it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/RasterOp.h"

namespace Platform {

class SoftwareRaster {
 public:
  SoftwareRaster(int width, int height);
  ~SoftwareRaster();
  SoftwareRaster(const SoftwareRaster&) = delete;
  SoftwareRaster& operator=(const SoftwareRaster&) = delete;

  // Draws into the retained world layer (true) or the screen (false).
  void SetTarget(bool layer);
  void SetClip(const Rect* clip);
  void Clear(Color c);
  // Replaces the pixels of the rectangle (clipped) with the colour.
  void Fill(const Rect& r, Color c);
  // The texture must live until the next Flush.
  void DrawQuad(const Texture* texture, const Vec2 (&corners)[4], float u, float v, float w, float h, Color color);
  // Draws what has been collected (done by every target and clear change).
  void Flush();
  void CopyLayerToScreen();
  // The screen as SDL_PIXELFORMAT_RGBA32 with straight alpha.
  SurfacePtr Capture();
  // The screen as it is kept (premultiplied 0xAARRGGBB, top row first) into rows of pitch bytes:
  // no conversion, for showing an opaque picture every frame.
  void CopyScreen(void* pixels, int pitch);

  // Premultiplied 0xAARRGGBB pixels of a surface, for a texture.
  static std::vector<std::uint32_t> ToPixels(SDL_Surface& surface);

 private:
  // An op that reaches the row being drawn, with what the row walk reads most.
  struct Active {
    int index, y1, bx0, bx1;
  };
  // Pixels [x0, x1) of a row; slot: the active op they belong to.
  struct Part {
    int x0, x1, slot;
  };
  // What one drawing thread keeps while it walks the rows.
  struct Rows {
    std::vector<Active> active;
    std::vector<RowSpan> spans;
    std::vector<Part> parts, covered;
  };
  class Helper;
  void DrawRows();
  // Draws the rows of the blocks whose index % stride is phase; reads ops_ and byTop_ only.
  void DrawBlocks(Rows& rows, int phase, int stride) const;
  void ApplyClear();
  // Adds [x0, x1) to a row's covered pixels (sorted, apart).
  static void Cover(std::vector<Part>& covered, int x0, int x1);

  int width_, height_;
  std::vector<std::uint32_t> screen_, layer_;
  std::vector<std::uint32_t>* target_;
  int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;  // rows counted from the top, half-open
  int flushX0_ = 0, flushX1_ = 0;                  // the columns of every op's clip together
  std::uint32_t pendingClear_ = 0;
  bool clearPending_ = false;
  // Kept between flushes so a frame allocates nothing once they have grown.
  std::vector<RasterOp> ops_;
  std::vector<int> byTop_;
  Rows rows_[2];
  std::unique_ptr<Helper> helper_;  // made at the first large flush
};

}  // namespace Platform
