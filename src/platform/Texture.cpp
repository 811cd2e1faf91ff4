#include "platform/Texture.h"

#include <SDL_render.h>

#include <algorithm>

namespace Platform {

namespace {
std::uint64_t nextId = 0;  // textures are made on the main thread only

int AlphaClass(std::uint32_t texel) {
  const std::uint32_t a = texel >> 24;
  return a == 0 ? 0 : a == 255 ? 2 : 1;
}

std::vector<std::uint8_t> FindRuns(const std::vector<std::uint32_t>& pixels, int width, int height) {
  if (width <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};
  std::vector<std::uint8_t> runs(pixels.size());
  for (std::size_t row = 0; row < pixels.size(); row += static_cast<std::size_t>(width)) {
    std::uint32_t length = 0;
    int cls = -1;
    for (std::size_t x = static_cast<std::size_t>(width); x-- > 0;) {
      const int c = AlphaClass(pixels[row + x]);
      length = c == cls ? std::min<std::uint32_t>(length + 1, 255) : 1;
      cls = c;
      runs[row + x] = static_cast<std::uint8_t>(length);
    }
  }
  return runs;
}
}  // namespace

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife,
                 std::vector<std::uint32_t> pixels)
    : id_(++nextId),
      handle_(handle),
      width_(width),
      height_(height),
      backendLife_(std::move(backendLife)),
      pixels_(std::move(pixels)),
      runs_(FindRuns(pixels_, width, height)) {}

const std::uint16_t* Texture::OpaqueCores(int x, int y, int w, int h) const {
  if (runs_.empty() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_ || width_ > 65535)
    return nullptr;
  const std::uint64_t key = std::uint64_t(std::uint16_t(x)) << 48 | std::uint64_t(std::uint16_t(y)) << 32 |
                            std::uint64_t(std::uint16_t(w)) << 16 | std::uint16_t(h);
  auto [it, added] = cores_.try_emplace(key);
  std::vector<std::uint16_t>& cores = it->second;
  if (!added) return cores.data();
  cores.assign(static_cast<std::size_t>(h) * 2, 0);
  for (int row = 0; row < h; ++row) {
    const std::size_t start = static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_);
    int best = 0;
    for (int at = x; at < x + w;) {
      const int end = std::min(x + w, at + runs_[start + static_cast<std::size_t>(at)]);
      int runEnd = end;  // runs longer than the cap continue in the next entry
      while (pixels_[start + static_cast<std::size_t>(at)] >> 24 == 255 && runEnd < x + w &&
             pixels_[start + static_cast<std::size_t>(runEnd)] >> 24 == 255)
        runEnd = std::min(x + w, runEnd + runs_[start + static_cast<std::size_t>(runEnd)]);
      if (pixels_[start + static_cast<std::size_t>(at)] >> 24 == 255 && runEnd - at > best) {
        best = runEnd - at;
        cores[2 * static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(at);
        cores[2 * static_cast<std::size_t>(row) + 1] = static_cast<std::uint16_t>(runEnd);
      }
      at = runEnd;
    }
  }
  return cores.data();
}

Texture::~Texture() {
  if (handle_ && !backendLife_.expired()) SDL_DestroyTexture(handle_);
}

}  // namespace Platform
