#pragma once
// Draws the 1024 x 1024 thumbnail of a map in software from a small atlas of tile pictures and
// one DrawData record per tile, and writes it as PNG beside the map file. A special tile that an
// upper layer covers (the fence aside) is outlined and shown in small over the tiles above it; a
// caption (the map's name and win rate) may run along the bottom.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardController.h"
#include "board/MapData.h"
#include "board/PoolController.h"
#include "board/TileController.h"

namespace Mahjong {

// An RGBA picture, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes the picture as an 8-bit RGBA PNG with DataUtils::WriteToFile (atomic, through links,
// never over what is not a file). Throws std::runtime_error (FileError when saving) naming path.
void WritePng(const Image& image, const std::filesystem::path& path);
// Reads an 8-bit PNG back as RGBA (tests and tools) with DataUtils::LoadFile. Throws
// std::runtime_error naming path.
Image ReadPng(const std::filesystem::path& path);

// One tile as the drawing step sees it.
struct DrawData {
  float x;              // (gridX + (width - 2) / 2 + 0.5) * 0.5, in tile units
  float y;              // (gridY + (height - 2) / 2 + 0.5) * 0.5
  float layer;          // gridL + 1
  float size;           // width / 2
  float isBlock;        // 0 blocked, 1 free
  float objectiveType;  // objective + 1, 0 for none
  float blockerType;    // blocker, -1 for none
};
static_assert(sizeof(DrawData) == 28);

class ThumbnailDrawer {
 public:
  static constexpr int SlotWidth = 130;
  static constexpr int SlotHeight = 161;
  static constexpr int SlotCount = 16;  // plain tile, 10 objectives, 5 blockers
  static constexpr int OutputSize = 1024;
  static constexpr int CaptionHeight = 88;  // the band a caption takes at the bottom

  ThumbnailDrawer();
  // Builds the atlas (drawn here in software) and the output image.
  void Init();
  // Nothing for a map without tiles; otherwise paints the map (with the caption when not empty)
  // and writes path + ".png". Returns whether a picture was written. Throws std::runtime_error
  // when writing fails.
  bool Draw(const MapData& mapData, const std::filesystem::path& path, std::string_view caption = {});
  // Paints the output picture from the records (exposed for tests).
  void Paint(const std::vector<DrawData>& records, std::string_view caption = {});

  const Image& Atlas() const { return atlas_; }
  const Image& Output() const { return output_; }
  static DrawData MakeDrawData(const TileData& tile, bool blocked);

 private:
  void DrawSlot(int slot);
  // Copies atlas slots into the output rectangle, scaled; blocked darkens them.
  void Stamp(const std::array<int, 3>& slots, int px0, int py0, int pw, int ph, bool blocked);
  void MarkCovered(const std::vector<DrawData>& records, int index, int px0, int py0, int pw, int ph);
  void DrawCaption(std::string_view caption);
  BoardController board_;
  PoolController pool_;
  TileController tiles_;
  Image atlas_;
  Image output_;
  std::vector<DrawData> records_;
};

}  // namespace Mahjong
