/*
 * Owns a backend texture handle together with an optional copy of its pixels and their alpha runs.
 * Adopt swaps in the contents of another texture while this object stays the same, then runs the
 * callbacks that WhenPixels queued. RegionOf hands out cached views of the pixels and runs for
 * parts of the picture.
 */
#include "platform/Texture.h"

#include <SDL_render.h>

#include <algorithm>
#include <utility>

namespace Platform {

namespace {
std::uint64_t nextId = 0;  // textures are made on the main thread only
}  // namespace

TexelRuns Texture::FindRuns(const std::vector<std::uint32_t>& pixels, int width, int height) {
  // A pixel list that does not match the size, such as an empty one, gives no runs, and RegionOf
  // then returns null.
  if (width <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};
  return TexelRuns(pixels.data(), width, height, width);
}

// Runs passed in are kept; otherwise they are found from pixels_, which must therefore be
// initialised before runs_.
Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife,
                 std::vector<std::uint32_t> pixels, TexelRuns runs)
    : id_(++nextId),
      handle_(handle),
      width_(width),
      height_(height),
      backendLife_(std::move(backendLife)),
      pixels_(std::move(pixels)),
      runs_(runs.Empty() ? FindRuns(pixels_, width, height) : std::move(runs)) {}

void Texture::Adopt(Texture& made) {
  // An expired backendLife_ means the backend is gone, and SDL frees a renderer's textures with
  // it.
  if (handle_ && !backendLife_.expired()) SDL_DestroyTexture(handle_);
  // Taking the other id makes SpriteBatch see a changed look and redraw the sprites that use this
  // texture.
  id_ = made.id_;
  // Nulling the source's handle keeps its destructor from destroying the texture now owned here.
  handle_ = std::exchange(made.handle_, nullptr);
  width_ = made.width_;
  height_ = made.height_;
  backendLife_ = made.backendLife_;
  pixels_ = std::move(made.pixels_);
  runs_ = std::move(made.runs_);
  made.pixels_.clear();
  made.runs_ = TexelRuns();
  // Cached regions hold raw pointers into the old pixels and runs, so pointers from RegionOf must
  // not be kept across Adopt.
  regions_.clear();
  made.regions_.clear();
  if (!Pixels()) return;
  // The list is emptied first, so a callback may call WhenPixels again without disturbing this
  // loop.
  for (auto& use : std::exchange(waiting_, {})) use();
}

void Texture::WhenPixels(std::function<void()> use) {
  if (Pixels())
    use();
  else
    waiting_.push_back(std::move(use));
}

const Texture::Region* Texture::RegionOf(int x, int y, int w, int h) const {
  if (runs_.Empty() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_ || width_ > 65535)
    return nullptr;
  // Four 16-bit fields: x 1, y 2, w 3, h 4 gives 0x0001000200030004.
  const std::uint64_t key = std::uint64_t(std::uint16_t(x)) << 48 | std::uint64_t(std::uint16_t(y)) << 32 |
                            std::uint64_t(std::uint16_t(w)) << 16 | std::uint16_t(h);
  auto [it, added] = regions_.try_emplace(key);
  Packed& p = it->second;
  if (!added) return &p.region;
  const auto at = [this](int col, int row) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(col);
  };
  // Full-width rows can share the texture's own pixels and runs; cores hold two entries a row,
  // hence 2 * y.
  if (x == 0 && w == width_) {
    p.region = {pixels_.data() + at(0, y), width_, runs_.Starts() + y, runs_.Base(), runs_.Cores() + 2 * y};
  } else {
    // A narrower part is copied, because run columns must count from its own left edge and end at
    // its own width.
    p.texels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row)
      std::copy_n(pixels_.data() + at(x, y + row), w,
                  p.texels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w));
    p.runs = TexelRuns(p.texels.data(), w, h, w);
    p.region = {p.texels.data(), w, p.runs.Starts(), p.runs.Base(), p.runs.Cores()};
  }
  return &p.region;
}

Texture::~Texture() {
  if (handle_ && !backendLife_.expired()) SDL_DestroyTexture(handle_);
}

}  // namespace Platform
