#include "platform/Texture.h"

#include <SDL_render.h>

#include <algorithm>
#include <utility>

namespace Platform {

namespace {
std::uint64_t nextId = 0;  // textures are made on the main thread only

constexpr int kMinRun = 32;  // shorter clear or opaque runs are cheaper blended with their neighbours

int AlphaClass(std::uint32_t texel) {
  const std::uint32_t a = texel >> 24;
  return a == 0 ? Texture::kClear : a == 255 ? Texture::kOpaque : Texture::kMixed;
}

}  // namespace

std::vector<std::uint8_t> Texture::FindRuns(const std::vector<std::uint32_t>& pixels, int width, int height) {
  if (width <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};
  std::vector<std::uint8_t> runs(pixels.size());
  std::vector<int> classes(static_cast<std::size_t>(width));
  for (std::size_t row = 0; row < pixels.size(); row += static_cast<std::size_t>(width)) {
    for (int x = 0; x < width; ++x)
      classes[static_cast<std::size_t>(x)] = AlphaClass(pixels[row + static_cast<std::size_t>(x)]);
    // Short clear and opaque runs become mixed.
    for (int x = 0; x < width;) {
      int end = x + 1;
      while (end < width && classes[static_cast<std::size_t>(end)] == classes[static_cast<std::size_t>(x)]) ++end;
      if (end - x < kMinRun) std::fill(classes.begin() + x, classes.begin() + end, Texture::kMixed);
      x = end;
    }
    int length = 0;
    for (int x = width; x-- > 0;) {
      const bool same =
          x + 1 < width && classes[static_cast<std::size_t>(x)] == classes[static_cast<std::size_t>(x) + 1];
      length = same ? std::min(length + 1, static_cast<int>(Texture::kRunMask)) : 1;
      runs[row + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(classes[static_cast<std::size_t>(x)] << 6 | length);
    }
  }
  return runs;
}

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife,
                 std::vector<std::uint32_t> pixels, std::vector<std::uint8_t> runs)
    : id_(++nextId),
      handle_(handle),
      width_(width),
      height_(height),
      backendLife_(std::move(backendLife)),
      pixels_(std::move(pixels)),
      runs_(runs.empty() ? FindRuns(pixels_, width, height) : std::move(runs)) {}

void Texture::Adopt(Texture& made) {
  if (handle_ && !backendLife_.expired()) SDL_DestroyTexture(handle_);
  id_ = made.id_;
  handle_ = std::exchange(made.handle_, nullptr);
  width_ = made.width_;
  height_ = made.height_;
  backendLife_ = made.backendLife_;
  pixels_ = std::move(made.pixels_);
  runs_ = std::move(made.runs_);
  made.pixels_.clear();
  made.runs_.clear();
  regions_.clear();
  made.regions_.clear();
}

const Texture::Region* Texture::RegionOf(int x, int y, int w, int h) const {
  if (runs_.empty() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_ || width_ > 65535)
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
    p.region = {pixels_.data() + at(0, y), runs_.data() + at(0, y), nullptr, width_};
  } else {
    // Runs are cut at the region's right edge; where a cut run is shorter than kMinRun it stays
    // of its class, which draws the same as mixed would.
    p.texels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    p.runs.resize(p.texels.size());
    for (int row = 0; row < h; ++row) {
      std::copy_n(pixels_.data() + at(x, y + row), w,
                  p.texels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w));
      const std::uint8_t* from = runs_.data() + at(x, y + row);
      std::uint8_t* to = p.runs.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
      for (int col = 0; col < w; ++col) {
        const int left = std::min<int>(from[col] & kRunMask, w - col);
        to[col] = static_cast<std::uint8_t>((from[col] & ~kRunMask) | left);
      }
    }
    p.region = {p.texels.data(), p.runs.data(), nullptr, w};
  }
  p.cores.assign(static_cast<std::size_t>(h) * 2, 0);
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* texels = pixels_.data() + at(x, y + row);
    int best = 0;
    for (int col = 0; col < w;) {
      int end = col;
      while (end < w && texels[end] >> 24 == 255) ++end;
      if (end - col > best) {
        best = end - col;
        p.cores[2 * static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(col);
        p.cores[2 * static_cast<std::size_t>(row) + 1] = static_cast<std::uint16_t>(end);
      }
      col = end + 1;
    }
  }
  p.region.cores = p.cores.data();
  return &p.region;
}

Texture::~Texture() {
  if (handle_ && !backendLife_.expired()) SDL_DestroyTexture(handle_);
}

}  // namespace Platform
