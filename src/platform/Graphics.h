#pragma once
// The drawing backend: an SDL window, pixels in memory drawn by our own raster (headless), or
// nothing (null). The same draw calls serve all three, so a headless screenshot shows what the
// window would.
// Coordinates given here are screen pixels with y up (origin at the bottom-left corner).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Texture.h"

// SDL stays behind this header: callers outside the engine layer see only these names.
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace Platform {

class SoftwareRaster;

enum class Backend { Window, Headless, Null };

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Graphics {
 public:
  // Throws std::runtime_error when a window or renderer cannot be made.
  Graphics(Backend backend, int width, int height, const std::string& title, bool vsync);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Backend Mode() const { return backend_; }
  // Drawing size in pixels (on a HiDPI window larger than the window's size in points).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels per window point (1 but on HiDPI windows).
  float PixelRatio() const { return pixelRatio_; }
  // Re-reads the drawing size after the window changed.
  void Resized();
  // Headless and null: the new frame size (the picture starts over). Window: asks for that size.
  void Resize(int width, int height);

  // A texture with a copy of the surface's pixels (any format); alpha blending on.
  std::shared_ptr<Texture> CreateTexture(SDL_Surface& surface);
  // Headless: a texture of pixels made ready elsewhere (premultiplied, with their runs).
  std::shared_ptr<Texture> CreateTexture(int width, int height, std::vector<std::uint32_t> pixels, TexelRuns runs);

  void BeginFrame(Color clear);
  // The headless backend keeps the world picture between frames (a retained layer) so a frame
  // only draws the parts that changed; a window draws everything of a frame that changed.
  bool Retained() const { return raster_ != nullptr; }
  // World drawing goes into the retained layer between these two; EndWorld puts it on screen.
  void BeginWorld();
  void EndWorld();
  // Fills a rectangle (screen pixels) with a colour, replacing what is there (no blending).
  void Fill(const Rect& r, Color c);
  // One textured quad; corners counter-clockwise from bottom-left, in screen pixels.
  // uv: the texture region in texture pixels (top-left origin). Null texture fills with colour.
  void DrawQuad(const Texture* texture, const Vec2 (&corners)[4], const SDL_FRect& uv, Color color);
  // Limits drawing to the rectangle (screen pixels); null lifts the limit.
  void SetClip(const Rect* clip);
  // Sends the pending quads (done by every texture change, clip change and EndFrame); headless,
  // draws what the world layer has collected.
  void Flush();
  void EndFrame();
  // Window: a frame's drawing is kept and compared with the last frame shown; an identical frame
  // is neither drawn nor presented (a still screen costs next to nothing). False after such a
  // frame. Invalidate: the next frame is drawn and shown whatever it holds (the window was
  // exposed, resized or restored).
  bool LastFramePresented() const { return presented_; }
  void Invalidate() { stale_ = true; }
  // A frame not drawn at all (the window is hidden).
  void SkipFrame() { presented_ = false; }

  // A copy of the last drawn frame (SDL_PIXELFORMAT_RGBA32, top row first); headless only,
  // null otherwise (a window's frame is gone once presented).
  SurfacePtr Capture();
  // Headless: the last frame as premultiplied SDL_PIXELFORMAT_ARGB8888 into rows of pitch bytes
  // (width x height pixels), without a copy's conversion; false on other backends.
  bool CopyPixels(void* pixels, int pitch);
  // Headless: writes the last frame as a PNG now. Window: writes the next frame before it is
  // presented. False (and logged) on a write failure or on the null backend.
  bool SaveScreenshot(const std::string& path);

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  // One drawing call of a window frame, as recorded.
  struct Command {
    enum class Kind : std::uint8_t { Clear, Fill, Quad, Clip, NoClip } kind;
    const Texture* texture;
    std::uint64_t textureId;
    Vec2 corners[4];
    float u, v, w, h;  // the texture region
    Color color;
    Rect rect;
    // The same picture: equal but for moves under `tolerance` pixels.
    bool Same(const Command& o, float tolerance = 0.25f) const;
  };
  // Screen pixels (y up) that the command covers; the whole screen for a clear or a clip change.
  Rect Bounds(const Command& c) const;
  // Draws the frame, all of it or (a renderer that keeps its picture) only inside damage.
  void Replay(const Rect* damage);
  void WindowFill(const Rect& r, Color c);
  void WindowQuad(const Texture* texture, const Vec2 (&corners)[4], const SDL_FRect& uv, Color color);
  void WindowClip(const Rect* clip);
  void WindowFlush();

  Backend backend_;
  int width_, height_;
  float pixelRatio_ = 1;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SoftwareRaster> raster_;  // headless
  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::string pendingShot_;
  std::vector<Command> frame_, shown_;
  bool presented_ = true;
  bool stale_ = true;
  bool keepsPicture_ = false;  // the software renderer draws into the window's own pixels
};

}  // namespace Platform
