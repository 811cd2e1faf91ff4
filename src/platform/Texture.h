#pragma once
// A picture in the drawing backend's memory: an SDL texture (window), its own pixels (headless),
// or only its size (null backend).

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/TexelRuns.h"

struct SDL_Texture;

namespace Platform {

class Texture {
 public:
  // Without runs they are found from the pixels.
  Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife,
          std::vector<std::uint32_t> pixels = {}, TexelRuns runs = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Takes over the picture of `made` (of the same size), with its id, so that what drew this
  // texture draws the new picture; `made` is left empty.
  void Adopt(Texture& made);

  // Runs `use` once the texture has pixels: at once when it has them, else at the Adopt that
  // brings them (for pictures made from this one while it still decodes). A texture that never
  // gets pixels never runs it.
  void WhenPixels(std::function<void()> use);

  // Unique for the run, unlike addresses, which a new texture may reuse.
  std::uint64_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Null on the null backend or once the backend is gone.
  SDL_Texture* Handle() const { return backendLife_.expired() ? nullptr : handle_; }
  // Premultiplied 0xAARRGGBB rows, top first, for the headless raster; null elsewhere.
  const std::uint32_t* Pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
  // Beside Pixels(): each row's runs of clear, opaque and mixed texels; empty without pixels.
  const TexelRuns& Runs() const { return runs_; }
  // The runs of width x height pixels (empty when the sizes disagree); pure, so a loader thread can
  // find them beside the decode.
  static TexelRuns FindRuns(const std::vector<std::uint32_t>& pixels, int width, int height);
  // The texels of one region for the raster, rows packed (a region drawn reads a few pages, not
  // one page per row of the texture), with their runs counted from the region's left edge. Made
  // on first use and kept; null when there are no pixels or the region lies outside.
  struct Region {
    const std::uint32_t* texels;
    int pitch;                    // texels from one row to the next
    const std::uint32_t* starts;  // per region row: its first run in runs
    const TexelRuns::Run* runs;
    const std::uint16_t* cores;  // per region row: its longest opaque run, two columns
  };
  const Region* RegionOf(int x, int y, int w, int h) const;

 private:
  std::uint64_t id_;
  SDL_Texture* handle_;
  int width_, height_;
  std::weak_ptr<const int> backendLife_;  // textures may outlive the renderer that freed them
  std::vector<std::uint32_t> pixels_;
  TexelRuns runs_;
  struct Packed {
    Region region;
    // Empty when the region spans whole rows of the texture, whose own are used.
    std::vector<std::uint32_t> texels;
    TexelRuns runs;
  };
  mutable std::unordered_map<std::uint64_t, Packed> regions_;
  std::vector<std::function<void()>> waiting_;  // for WhenPixels
};

}  // namespace Platform
