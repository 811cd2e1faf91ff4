#pragma once
// A picture in the drawing backend's memory: an SDL texture (window), its own pixels (headless),
// or only its size (null backend).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Texture;

namespace Platform {

class Texture {
 public:
  // Without runs they are found from the pixels.
  Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife,
          std::vector<std::uint32_t> pixels = {}, std::vector<std::uint8_t> runs = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Takes over the picture of `made` (of the same size), with its id, so that what drew this
  // texture draws the new picture; `made` is left empty.
  void Adopt(Texture& made);

  // Unique for the run, unlike addresses, which a new texture may reuse.
  std::uint64_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Null on the null backend or once the backend is gone.
  SDL_Texture* Handle() const { return backendLife_.expired() ? nullptr : handle_; }
  // Premultiplied 0xAARRGGBB rows, top first, for the headless raster; null elsewhere.
  const std::uint32_t* Pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
  // Beside Pixels(), for each texel: the class of its row's run (class << 6) and how many texels
  // from it to the run's end (at most kRunMask). Runs are clear (alpha 0), opaque (alpha 1), or
  // mixed: anything, short clear and opaque runs included. Lets the raster skip, copy or blend
  // whole runs.
  static constexpr std::uint8_t kClear = 0, kMixed = 1, kOpaque = 2, kRunMask = 63;
  // The runs of width x height pixels (empty when the sizes disagree); pure, so a loader thread can
  // find them beside the decode.
  static std::vector<std::uint8_t> FindRuns(const std::vector<std::uint32_t>& pixels, int width, int height);
  const std::uint8_t* Runs() const { return runs_.empty() ? nullptr : runs_.data(); }
  // The texels of one region for the raster, rows packed (a region drawn reads a few pages, not
  // one page per row of the texture), with their runs and, for each row, the longest run of opaque
  // texels in it: begin and end column counted from the region's left edge (equal when there is
  // none). Made on first use and kept; null when there are no pixels or the region lies outside.
  struct Region {
    const std::uint32_t* texels;
    const std::uint8_t* runs;
    const std::uint16_t* cores;  // two a row
    int pitch;                   // texels from one row to the next
  };
  const Region* RegionOf(int x, int y, int w, int h) const;

 private:
  std::uint64_t id_;
  SDL_Texture* handle_;
  int width_, height_;
  std::weak_ptr<const int> backendLife_;  // textures may outlive the renderer that freed them
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> runs_;
  struct Packed {
    Region region;
    std::vector<std::uint32_t> texels;  // empty when the region spans whole rows of the texture
    std::vector<std::uint8_t> runs;
    std::vector<std::uint16_t> cores;
  };
  mutable std::unordered_map<std::uint64_t, Packed> regions_;
};

}  // namespace Platform
