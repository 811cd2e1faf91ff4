/*
 * Draws frames on one of three backends: a window through an SDL renderer, a software raster in
 * memory, or nothing at all. The raster is handed each call directly, while the window backend
 * records commands from BeginFrame until EndFrame. EndFrame compares that list with the one on
 * screen, skips the frame if nothing changed, and otherwise replays it through the Window methods,
 * which gather triangles until WindowFlush. Coordinates arrive with y up and are turned to SDL's y
 * down during the replay.
 */
#include "platform/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "base/Log.h"
#include "data/FileIO.h"
#include "platform/SoftwareRaster.h"

namespace Platform {

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

namespace {
// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// A growing memory stream for SDL_image to encode into, so a screenshot is saved through
// WriteToFile like every other file.
struct MemoryOut {
  std::vector<uint8_t> bytes;
  // The write position. A seek may put it past the end, and the next write then fills the gap with
  // zeros.
  size_t at = 0;
};

MemoryOut& OutOf(SDL_RWops* rw) { return *static_cast<MemoryOut*>(rw->hidden.unknown.data1); }

Sint64 MemorySize(SDL_RWops* rw) { return static_cast<Sint64>(OutOf(rw).bytes.size()); }

Sint64 MemorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryOut* out = &OutOf(rw);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(out->at);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(out->bytes.size());
  // SDL_SetError returns -1, and the position stays where it was. From the end of 100 bytes, an
  // offset of -4 leads to 96.
  if (base + offset < 0) return SDL_SetError("seek before the start");
  out->at = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(out->at);
}

// The stream is only written to, so a read reports that nothing was read.
size_t MemoryRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t MemoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryOut* out = &OutOf(rw);
  const size_t n = size * count;
  // Grows only when the write passes the end, so writing after a seek backwards replaces bytes in
  // place.
  if (out->bytes.size() < out->at + n) out->bytes.resize(out->at + n);
  std::memcpy(out->bytes.data() + out->at, data, n);
  out->at += n;
  return count;
}

int MemoryClose(SDL_RWops* rw) {
  // Frees the stream alone; the bytes belong to SavePng, which reads them after the close.
  SDL_FreeRW(rw);
  return 0;
}

// Logs and returns false when the picture cannot be encoded or the file cannot be written.
bool SavePng(SDL_Surface* shot, const std::string& path) {
  MemoryOut out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    Mahjong::ErrorLog(fmt::format("Screenshot {}: {}", path, SDL_GetError()));
    return false;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = MemorySize;
  rw->seek = MemorySeek;
  rw->read = MemoryRead;
  rw->write = MemoryWrite;
  rw->close = MemoryClose;
  // The 1 hands the stream to SDL_image to close, so nothing here frees it. The encoded bytes
  // outlive it in `out`.
  if (IMG_SavePNG_RW(shot, rw, 1) != 0) {
    Mahjong::ErrorLog(fmt::format("Screenshot {}: {}", path, IMG_GetError()));
    return false;
  }
  try {
    Mahjong::DataUtils::WriteToFile(path, out.bytes);
  } catch (const Mahjong::DataUtils::FileError& e) {
    Mahjong::ErrorLog(fmt::format("Screenshot {}", e.what()));
    return false;
  }
  return true;
}
// Linux without a graphics device node has no GL but Mesa's software one; elsewhere there is one.
bool HasGraphicsDevice() {
#ifdef __linux__
  std::error_code ec;
  // The error_code overload does not throw; a node that cannot be examined counts as absent.
  for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (std::filesystem::exists(node, ec)) return true;
  return false;
#else
  return true;
#endif
}

// Whether the renderer is OpenGL rasterised on the CPU (Mesa's llvmpipe, softpipe or swrast).
bool SoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters also accepts names such as "opengles2".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time, so the program need not link against GL itself.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  const std::string n(name);
  return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
         n.find("swrast") != std::string::npos || n.find("Software Rasterizer") != std::string::npos;
}
}  // namespace

Graphics::Graphics(Backend backend, int width, int height, const std::string& title, bool vsync)
    : backend_(backend), width_(width), height_(height) {
#if defined(__GLIBC__)
  // Pictures are decoded through buffers that live a moment (16 MB for a tile set's full page).
  // Freeing one would raise glibc's threshold for mapping large blocks past it, and every later
  // block below that size would stay in the heap once freed: the process would keep twice what
  // it holds. Large blocks go back to the system at once instead.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  switch (backend) {
    case Backend::Window: {
      window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
      Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0});
      // OpenGL drawn by the CPU (no graphics device, a virtual display) costs more time and memory
      // than SDL's own software renderer for the same picture: that one, then, straight to the
      // window without a GL framebuffer. Without a graphics device GL is not even loaded.
      if (HasGraphicsDevice()) renderer_ = SDL_CreateRenderer(window_, -1, flags);
      if (renderer_ && SoftwareGl(renderer_)) {
        Mahjong::DebugLog("Graphics: OpenGL is drawn in software here; using the software renderer");
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
      if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      }
      if (!renderer_) throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
      SDL_RendererInfo info{};
      // A software renderer's pixels survive a present, which lets EndFrame redraw only the part
      // that changed. The back buffer of an accelerated one is undefined afterwards.
      keepsPicture_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      // On a high DPI display the drawing size in pixels differs from the window size asked for
      // above, so it is read back.
      Resized();
      break;
    }
    case Backend::Headless: raster_ = std::make_unique<SoftwareRaster>(width, height); break;
    case Backend::Null: break;
  }
  // Room for 1024 quads, at 4 vertices and 6 indices each.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

Graphics::~Graphics() {
  life_.reset();  // textures still held elsewhere must not free into a dead renderer
  // The renderer draws into the window and so goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Graphics::Resized() {
  if (!window_ || !renderer_) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  // An output size of zero keeps the last usable one, as later code divides the screen by these
  // numbers.
  if (pw > 0 && ph > 0) width_ = pw, height_ = ph;
  // Pixels per window point: a window 540 points wide with 1080 pixels gives 2.
  pixelRatio_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.f;
}

void Graphics::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (window_) {
    // The size comes in pixels while SDL expects points: 1080 at a ratio of 2 asks for 540.
    SDL_SetWindowSize(window_, static_cast<int>(static_cast<float>(width) / pixelRatio_),
                      static_cast<int>(static_cast<float>(height) / pixelRatio_));
    // Reads back the size the window really has, which may not be the one asked for.
    Resized();
    return;
  }
  width_ = width, height_ = height;
  if (raster_) raster_ = std::make_unique<SoftwareRaster>(width, height);
}

// Headless keeps the pixels in memory, and the window uploads them to the renderer. If the upload
// fails, or on the null backend, the texture still has its size but no handle, so callers never
// get null.
std::shared_ptr<Texture> Graphics::CreateTexture(SDL_Surface& surface) {
  if (raster_)
    return std::make_shared<Texture>(nullptr, surface.w, surface.h, life_, SoftwareRaster::ToPixels(surface));
  SDL_Texture* t = nullptr;
  if (renderer_) {
    t = SDL_CreateTextureFromSurface(renderer_, &surface);
    if (!t)
      Mahjong::ErrorLog(fmt::format("SDL_CreateTextureFromSurface: {}", SDL_GetError()));
    else
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  return std::make_shared<Texture>(t, surface.w, surface.h, life_);
}

// Makes a texture of pixels alone, without an SDL handle, so the window's DrawQuad leaves it out.
std::shared_ptr<Texture> Graphics::CreateTexture(int width, int height, std::vector<std::uint32_t> pixels,
                                                 TexelRuns runs) {
  return std::make_shared<Texture>(nullptr, width, height, life_, std::move(pixels), std::move(runs));
}

void Graphics::BeginFrame(Color clear) {
  if (raster_) {
    raster_->SetTarget(false);
    raster_->SetClip(nullptr);
    raster_->Clear(clear);
    return;
  }
  if (!renderer_) return;
  // Once frames have been swapped, this list holds an older frame; clearing it keeps the memory
  // for the new commands.
  frame_.clear();
  Command c{};
  c.kind = Command::Kind::Clear;
  c.color = clear;
  frame_.push_back(c);
}

// The raster draws the world into a layer of its own, which EndWorld copies to the screen before
// later drawing goes on top. The window backend has no such layer and records everything into one
// list.
void Graphics::BeginWorld() {
  if (raster_) raster_->SetTarget(true);
}

void Graphics::EndWorld() {
  if (!raster_) return;
  raster_->SetClip(nullptr);
  raster_->CopyLayerToScreen();
  raster_->SetTarget(false);
}

void Graphics::Fill(const Rect& r, Color c) {
  if (raster_) {
    raster_->Fill(r, c);
    return;
  }
  if (!renderer_) return;
  Command cmd{};
  cmd.kind = Command::Kind::Fill;
  cmd.rect = r;
  cmd.color = c;
  frame_.push_back(cmd);
}

// Replaces the pixels instead of blending, alpha included, and restores blending for what follows.
// In a screen 960 high, a rectangle at y 100 with height 50 starts at 960 - 100 - 50 = 810 from
// the top.
void Graphics::WindowFill(const Rect& r, Color c) {
  WindowFlush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  const SDL_FRect f{r.x, static_cast<float>(height_) - r.y - r.h, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &f);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Graphics::DrawQuad(const Texture* texture, const Vec2 (&corners)[4], const SDL_FRect& uv, Color color) {
  if (raster_) {
    raster_->DrawQuad(texture, corners, uv.x, uv.y, uv.w, uv.h, color);
    return;
  }
  if (!renderer_) return;
  if (texture && !texture->Handle()) return;
  Command cmd{};
  cmd.kind = Command::Kind::Quad;
  // A bare pointer, so the texture must stay alive until EndFrame has replayed the list.
  cmd.texture = texture;
  // Same compares this id and not the pointer, because the texture of a command in shown_ may be
  // gone by then. 0 stands for a plain coloured quad.
  cmd.textureId = texture ? texture->Id() : 0;
  for (int i = 0; i < 4; ++i) cmd.corners[i] = corners[i];
  cmd.u = uv.x, cmd.v = uv.y, cmd.w = uv.w, cmd.h = uv.h;
  cmd.color = color;
  frame_.push_back(cmd);
}

// The corners run bottom left, bottom right, top right, top left of the picture, and uv is a
// region in texels counted from the top. Draws at once or adds to the triangle batch, depending on
// the shape.
void Graphics::WindowQuad(const Texture* texture, const Vec2 (&corners)[4], const SDL_FRect& uv, Color color) {
  SDL_Texture* tex = texture ? texture->Handle() : nullptr;
  if (texture && !tex) return;
  const float h = static_cast<float>(height_);
  // Rectangles (turned or mirrored, not skewed) go to the renderer's copy, which software
  // renderers blit far faster than they fill triangles; anything else is triangles.
  const Vec2 e1 = corners[1] - corners[0], e2 = corners[3] - corners[0];
  const float len1 = std::sqrt(e1.x * e1.x + e1.y * e1.y), len2 = std::sqrt(e2.x * e2.x + e2.y * e2.y);
  const float dot = e1.x * e2.x + e1.y * e2.y;
  // The sides count as perpendicular when the cosine between them is at most 0.0001 either way. A
  // side of zero length fails the test, which also avoids relying on an angle it does not have.
  if (len1 > 0 && len2 > 0 && std::fabs(dot) <= 1e-4f * len1 * len2) {
    WindowFlush();
    const Vec2 c = (corners[0] + corners[2]) * 0.5f;
    // The box before turning, which SDL then turns about its centre. A 40 by 20 quad centred on
    // (100, 200) in a screen 960 high gives x 80 and y 960 - 200 - 10 = 750.
    const SDL_FRect dst{c.x - len1 * 0.5f, h - c.y - len2 * 0.5f, len1, len2};
    // The cross product is negative when the corners run clockwise. A left-right mirror with sides
    // (-10, 0) and (0, 10) gives -100 and comes out as half a turn plus a vertical flip.
    const bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
    if (!tex) {
      // SDL's fill cannot turn, so only boxes along the axes are filled here, with width and
      // height swapped after a quarter turn. A tilted plain quad falls through to the triangles.
      if (std::fabs(e1.y) < 1e-4f * len1 || std::fabs(e1.x) < 1e-4f * len1) {
        const bool upright = std::fabs(e1.y) < 1e-4f * len1;
        const SDL_FRect box = upright ? dst : SDL_FRect{c.x - len2 * 0.5f, h - c.y - len1 * 0.5f, len2, len1};
        SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        SDL_RenderFillRectF(renderer_, &box);
        return;
      }
    } else {
      const double angle = -std::atan2(e1.y, e1.x) * 57.29577951308232;  // SDL turns clockwise, y down
      const SDL_Rect src{static_cast<int>(uv.x), static_cast<int>(uv.y), static_cast<int>(uv.w),
                         static_cast<int>(uv.h)};
      // Modulation is state of the texture and outlasts the draw, so every copy sets both colour
      // and alpha.
      SDL_SetTextureColorMod(tex, ToByte(color.r), ToByte(color.g), ToByte(color.b));
      SDL_SetTextureAlphaMod(tex, ToByte(color.a));
      if (std::fabs(angle) < 1e-3 && !mirrored)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
      else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      return;
    }
  }
  // A batch is drawn with one texture, so a change of texture ends it. Null is a valid value here
  // and means untextured triangles.
  if (tex != batchTexture_) {
    WindowFlush();
    batchTexture_ = tex;
  }
  const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  if (texture) {
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    u0 = uv.x / tw, u1 = (uv.x + uv.w) / tw;
    v0 = (uv.y + uv.h) / th, v1 = uv.y / th;  // bottom row of the region, then its top row
  }
  if (texture) {
    // The tint travels in the vertex colours here, so the modulation left by an earlier copy goes
    // back to neutral.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  // Indices count from the start of the batch. With 8 vertices waiting, base is 8 and the two
  // triangles are 8, 9, 10 and 8, 10, 11, sharing a diagonal.
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({{corners[0].x, h - corners[0].y}, c, {u0, v0}});
  vertices_.push_back({{corners[1].x, h - corners[1].y}, c, {u1, v0}});
  vertices_.push_back({{corners[2].x, h - corners[2].y}, c, {u1, v1}});
  vertices_.push_back({{corners[3].x, h - corners[3].y}, c, {u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// The window backend has nothing to do here, since its commands reach SDL in EndFrame.
void Graphics::Flush() {
  if (raster_) raster_->Flush();
}

// Has to run before anything that draws outside the batch or changes the clip or texture;
// otherwise waiting triangles would land on top of later drawing or be cut by the wrong clip.
void Graphics::WindowFlush() {
  if (vertices_.empty()) return;
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

void Graphics::SetClip(const Rect* clip) {
  if (raster_) {
    raster_->SetClip(clip);
    return;
  }
  if (!renderer_) return;
  Command cmd{};
  cmd.kind = clip ? Command::Kind::Clip : Command::Kind::NoClip;
  if (clip) cmd.rect = *clip;
  frame_.push_back(cmd);
}

void Graphics::WindowClip(const Rect* clip) {
  // Waiting triangles belong to the previous clip and are drawn under it.
  WindowFlush();
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(static_cast<float>(height_) - clip->y - clip->h),
                   static_cast<int>(clip->w), static_cast<int>(clip->h)};
  SDL_RenderSetClipRect(renderer_, &r);
}

bool Graphics::Command::Same(const Command& o, float tolerance) const {
  // The test for equality comes first so that a tolerance of 0 still accepts identical values: a
  // difference of 0 is not less than 0.
  const auto near = [tolerance](float a, float b) { return a == b || std::fabs(a - b) < tolerance; };
  // Colours are compared as the bytes they are drawn with, so 0.5 and 0.501 match, both being 128.
  const auto nearColor = [](Color a, Color b) {
    return ToByte(a.r) == ToByte(b.r) && ToByte(a.g) == ToByte(b.g) && ToByte(a.b) == ToByte(b.b) &&
           ToByte(a.a) == ToByte(b.a);
  };
  if (kind != o.kind || !nearColor(color, o.color)) return false;
  switch (kind) {
    case Kind::Clear:
    case Kind::NoClip: return true;
    case Kind::Fill:
    case Kind::Clip:
      return near(rect.x, o.rect.x) && near(rect.y, o.rect.y) && near(rect.w, o.rect.w) && near(rect.h, o.rect.h);
    case Kind::Quad:
      for (int i = 0; i < 4; ++i)
        if (!near(corners[i].x, o.corners[i].x) || !near(corners[i].y, o.corners[i].y)) return false;
      return textureId == o.textureId && u == o.u && v == o.v && w == o.w && h == o.h;
  }
  return false;
}

// The area a command can touch: a turned quad gets the upright box around its corners, while
// clears and clip changes count as the whole screen because they affect whatever comes after them.
Rect Graphics::Bounds(const Command& c) const {
  switch (c.kind) {
    case Command::Kind::Fill: return c.rect;
    case Command::Kind::Quad: {
      float x0 = c.corners[0].x, x1 = x0, y0 = c.corners[0].y, y1 = y0;
      for (const Vec2& p : c.corners)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      return {x0, y0, x1 - x0, y1 - y0};
    }
    default: return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  }
}

namespace {
Rect Union(const Rect& a, const Rect& b) {
  // EndFrame starts from an empty rectangle, which must not pull the origin in: joined with {50,
  // 50, 10, 10} it gives just that, not {0, 0, 60, 60}.
  if (a.w <= 0 || a.h <= 0) return b;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to
// 30 would give -10, which is raised to 0.
Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  return {x0, y0, std::max(0.f, std::min(a.x + a.w, b.x + b.w) - x0),
          std::max(0.f, std::min(a.y + a.h, b.y + b.h) - y0)};
}
}  // namespace

// Draws the recorded frame, either whole or confined to the damaged area. Every command runs in
// both cases, so whatever overlaps that area is rebuilt in its painting order; the clip discards
// the rest.
void Graphics::Replay(const Rect* damage) {
  for (const Command& c : frame_) switch (c.kind) {
      case Command::Kind::Clear:
        if (damage) {
          WindowClip(damage);
          // SDL_RenderClear ignores the clip and would wipe the picture being kept, so a partial
          // clear is a fill.
          WindowFill(*damage, c.color);
          break;
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b), ToByte(c.color.a));
        SDL_RenderClear(renderer_);
        break;
      case Command::Kind::Fill: WindowFill(c.rect, c.color); break;
      case Command::Kind::Quad: WindowQuad(c.texture, c.corners, SDL_FRect{c.u, c.v, c.w, c.h}, c.color); break;
      case Command::Kind::Clip: {
        // A recorded clip is cut to the damage, and removing a clip returns to the damage, so no
        // command can draw outside it.
        const Rect r = damage ? Intersection(c.rect, *damage) : c.rect;
        WindowClip(&r);
        break;
      }
      case Command::Kind::NoClip: WindowClip(damage); break;
    }
  // The last batch has no later command to push it out.
  WindowFlush();
}

void Graphics::EndFrame() {
  if (raster_) raster_->Flush();
  if (!renderer_) return;
  // The sizes are compared first because std::equal reads shown_ for as long as frame_ runs. A
  // waiting screenshot forces a redraw, as its pixels are read after the replay.
  const bool same = !stale_ && pendingShot_.empty() && frame_.size() == shown_.size() &&
                    std::equal(frame_.begin(), frame_.end(), shown_.begin(),
                               [](const Command& a, const Command& b) { return a.Same(b); });
  presented_ = !same;
  if (same) return;
  // A renderer that keeps its picture draws again only around what changed, when the frame is
  // made of the same steps as the one on screen.
  std::optional<Rect> damage;
  if (keepsPicture_ && !stale_ && pendingShot_.empty() && frame_.size() == shown_.size()) {
    Rect d{};
    // Whatever moved at all is drawn again whole, or its edge could round to another pixel
    // inside the damage than outside it.
    for (size_t i = 0; i < frame_.size(); ++i) {
      if (frame_[i].Same(shown_[i], 0)) continue;
      if (frame_[i].kind != shown_[i].kind || frame_[i].kind == Command::Kind::Clear ||
          frame_[i].kind == Command::Kind::Clip || frame_[i].kind == Command::Kind::NoClip) {
        d = Bounds(Command{});  // the whole screen
        break;
      }
      // Takes in the old place, to uncover what lies beneath, and the new one. A quad 10 wide that
      // moves from x 100 to 130 damages 100 to 140.
      d = Union(Union(d, Bounds(frame_[i])), Bounds(shown_[i]));
    }
    // Whole pixels, one more each way for the edges that blending spreads.
    const float x0 = std::floor(d.x) - 1, y0 = std::floor(d.y) - 1;
    // An area from x 10.4 with width 5 becomes 9 to 17. The result is cut to the screen.
    damage = Intersection({x0, y0, std::ceil(d.x + d.w) + 1 - x0, std::ceil(d.y + d.h) + 1 - y0},
                          {0, 0, static_cast<float>(width_), static_cast<float>(height_)});
  }
  stale_ = false;
  Replay(damage ? &*damage : nullptr);
  // What is on screen from now on: later frames are compared with this one, so a slow drift
  // under the threshold still shows once it adds up.
  shown_.swap(frame_);
  // The replay has flushed its triangles, and this pointer must not outlive the frame, since the
  // texture may be freed before the next one.
  batchTexture_ = nullptr;
  if (!pendingShot_.empty() && window_) {
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    // Read before the present, after which an accelerated renderer's back buffer is undefined.
    if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0) {
      SavePng(shot.get(), pendingShot_);
    }
    // Cleared even if the save failed, or each later frame would be redrawn to try again.
    pendingShot_.clear();
  }
  SDL_RenderPresent(renderer_);
}

// Only the headless backend has a picture in memory; the others return null.
SurfacePtr Graphics::Capture() { return raster_ ? raster_->Capture() : nullptr; }

bool Graphics::CopyPixels(void* pixels, int pitch) {
  if (!raster_) return false;
  raster_->CopyScreen(pixels, pitch);
  return true;
}

bool Graphics::SaveScreenshot(const std::string& path) {
  if (window_) {
    // Only notes the path, so true means requested, not yet written. EndFrame does the saving and
    // logs a failed write, and a second request before then replaces the first.
    pendingShot_ = path;
    return true;
  }
  SurfacePtr shot = Capture();
  if (!shot) {
    Mahjong::ErrorLog(fmt::format("Screenshot {}: nothing is drawn on this backend", path));
    return false;
  }
  return SavePng(shot.get(), path);
}

}  // namespace Platform
