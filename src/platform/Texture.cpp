#include "platform/Texture.h"

#include <SDL_render.h>

#include <algorithm>

namespace Platform {

namespace {
std::uint64_t nextId = 0;  // textures are made on the main thread only

}  // namespace

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife,
                 std::vector<std::uint32_t> pixels)
    : id_(++nextId),
      handle_(handle),
      width_(width),
      height_(height),
      backendLife_(std::move(backendLife)),
      pixels_(std::move(pixels)),
      runs_(pixels_.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                ? TexelRuns(pixels_.data(), width, height, width)
                : TexelRuns()) {}

const Texture::Region* Texture::RegionOf(int x, int y, int w, int h) const {
  if (runs_.Empty() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_ || width_ > 65535)
    return nullptr;
  const std::uint64_t key = std::uint64_t(std::uint16_t(x)) << 48 | std::uint64_t(std::uint16_t(y)) << 32 |
                            std::uint64_t(std::uint16_t(w)) << 16 | std::uint16_t(h);
  auto [it, added] = regions_.try_emplace(key);
  Packed& p = it->second;
  if (!added) return &p.region;
  const auto at = [this](int col, int row) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(col);
  };
  if (x == 0 && w == width_) {
    p.region = {pixels_.data() + at(0, y), width_, runs_.Starts() + y, runs_.Base(), runs_.Cores() + 2 * y};
  } else {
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
