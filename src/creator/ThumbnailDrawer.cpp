/*
 * Paints a small picture of a level's board in memory and saves it as a PNG. Init draws the tile
 * pictures once into an atlas, one slot each. Draw loads the map into tiles_ just to learn which
 * tiles are blocked, and turns each tile into a DrawData record. Paint then scales and centres the
 * records, stamps them from the lowest layer up and finally marks special tiles that others cover.
 * The atlas, the records and the output picture are members used again by each call, so one drawer
 * must not serve two threads at once.
 */
#include "creator/ThumbnailDrawer.h"

#include <png.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>

#include "board/Tile.h"
#include "creator/PixelFont.h"
#include "data/FileIO.h"

namespace Mahjong {
namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

// Lays c over the pixel, with colours not premultiplied by alpha: each side is weighted by its
// share and the sum divided by the resulting alpha. For example red 150 at alpha 150 over an
// opaque 250 gives (150 * 150 + 250 * 105) / 255 = 191.
void Blend(uint8_t* p, Rgba c) {
  const int a = c.a, inv = 255 - c.a;
  const int outA = a + p[3] * inv / 255;
  // Both sides are fully transparent; going on would divide by zero.
  if (outA == 0) return;
  p[0] = static_cast<uint8_t>((c.r * a + p[0] * p[3] * inv / 255) / outA);
  p[1] = static_cast<uint8_t>((c.g * a + p[1] * p[3] * inv / 255) / outA);
  p[2] = static_cast<uint8_t>((c.b * a + p[2] * p[3] * inv / 255) / outA);
  p[3] = static_cast<uint8_t>(outA);
}

// Fills the pixels of one atlas slot for which inside(x, y) holds (slot-local coordinates).
template <typename Inside>
void FillSlot(Image& img, int slot, Rgba c, Inside inside) {
  const int ox = slot * ThumbnailDrawer::SlotWidth;
  for (int y = 0; y < ThumbnailDrawer::SlotHeight; ++y) {
    for (int x = 0; x < ThumbnailDrawer::SlotWidth; ++x) {
      // The test is made at the pixel's centre, hence the half.
      if (inside(x + 0.5f, y + 0.5f)) Blend(img.At(ox + x, y), c);
    }
  }
}

// The point is clamped into the rectangle shrunk by r; it is inside when it lies within r of that
// nearest point, which rounds only the corners. Both sides must be at least 2 * r long, or
// std::clamp gets its bounds in the wrong order.
auto RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

auto Disc(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// Face area of a tile picture: the body minus its lower-right side.
constexpr float FaceX0 = 6, FaceY0 = 6, FaceX1 = 118, FaceY1 = 147;

const std::array<Rgba, 9> AnimalColors{{
    {245, 245, 245, 255},  // panda
    {236, 160, 190, 255},  // rabbit
    {150, 100, 60, 255},   // monkey
    {90, 180, 90, 255},    // chameleon
    {232, 170, 40, 255},   // lion
    {170, 130, 110, 255},  // ostrich
    {140, 150, 172, 255},  // elephant
    {36, 62, 110, 255},    // penguin
    {122, 82, 44, 255},    // beaver
}};

// Where a record lies on the board in tile units, before its layer's shift.
struct Footprint {
  float left, bottom, size;
};
// Undoes the centring of MakeDrawData. A tile with gridX 6 and width 4 has x 3.75 and size 2, so
// its left edge is 3.75 - 0.25 - 0.5 = 3, half of gridX.
Footprint FootprintOf(const DrawData& d) {
  return {d.x - 0.25f - (d.size - 1) * 0.5f, d.y - 0.25f - (d.size - 1) * 0.5f, d.size};
}
// Tiles that only meet at an edge do not cover each other.
constexpr float Touch = 0.01f;
constexpr Rgba CoveredMark{255, 214, 0, 255};

// The atlas slots a record is drawn from: the plain tile, its objective, its blocker (-1: none).
std::array<int, 3> SlotsOf(const DrawData& d) {
  // The record holds the objective type plus one, so it is the slot number itself: type 0 uses
  // slot 1. Blockers 0 to 4 use slots 11 to 15. The order matters, since Stamp lays the slots over
  // each other from first to last.
  return {0, d.objectiveType >= 1 && d.objectiveType <= 10 ? static_cast<int>(d.objectiveType) : -1,
          d.blockerType >= 0 && d.blockerType <= 4 ? 11 + static_cast<int>(d.blockerType) : -1};
}

// libpng's output: the encoded bytes are gathered in the vector given to png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool full = false;
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    full = true;  // png_error leaves by longjmp, which must not cross a C++ handler
  }
  // Jumps back to the setjmp in WritePng, which frees the libpng structures and throws.
  if (full) png_error(png, "out of memory");
}

}  // namespace

void WritePng(const Image& image, const std::filesystem::path& path) {
  // Encoded in memory and saved with WriteToFile, the one way the tool writes a file.
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // The null tests come first because setjmp needs a live png. An error in a later libpng call
  // returns to this line with a nonzero value. bytes, png and info are set before it and the two
  // pointers are not reassigned afterwards, so they can still be used for the cleanup.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(fmt::format("{}: PNG cannot be written", path.string()));
  }
  png_set_write_fn(png, &bytes, &AppendPng, nullptr);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Reached only when the encoding succeeded, so a libpng error never touches the file.
  DataUtils::WriteToFile(path, bytes);
}

Image ReadPng(const std::filesystem::path& path) {
  const auto bytes = DataUtils::LoadFile(path);
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    throw std::runtime_error(fmt::format("{}: not a PNG picture", path.string()));
  }
  // Asks libpng to convert whatever the file holds to 8-bit RGBA, four bytes a pixel. It must be
  // set between the two read calls.
  img.format = PNG_FORMAT_RGBA;
  Image out(static_cast<int>(img.width), static_cast<int>(img.height));
  // A row stride of 0 means rows without padding, so out.rgba must hold width * height * 4 bytes.
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    throw std::runtime_error(fmt::format("{}: damaged PNG picture", path.string()));
  }
  return out;
}

ThumbnailDrawer::ThumbnailDrawer()
    : board_(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer), pool_(false, false), tiles_(board_, pool_) {}

// Slot 0 is the plain tile, 1 to 9 are the animals, 10 is the fence and 11 to 15 are the blockers.
// Everything above 0 is an overlay that leaves pixels unpainted, so the tile below shows through.
// Within a slot later shapes cover earlier ones. SlotsOf must agree with this numbering.
void ThumbnailDrawer::DrawSlot(int slot) {
  if (slot == 0) {
    FillSlot(atlas_, 0, {150, 128, 96, 255}, RoundRect(2, 2, 128, 159, 14));  // side
    FillSlot(atlas_, 0, {250, 246, 234, 255}, RoundRect(FaceX0, FaceY0, FaceX1, FaceY1, 11));
    return;
  }
  if (slot >= 1 && slot <= 9) {
    Rgba c = AnimalColors[slot - 1];
    const float cx = (FaceX0 + FaceX1) / 2, cy = (FaceY0 + FaceY1) / 2;
    // The dark disc is 4 pixels larger in radius than the coloured one over it, which leaves a
    // rim.
    FillSlot(atlas_, slot, {60, 50, 40, 255}, Disc(cx, cy, 44));
    FillSlot(atlas_, slot, c, Disc(cx, cy, 40));
    FillSlot(atlas_, slot, c, Disc(cx - 30, cy - 34, 14));  // ears
    FillSlot(atlas_, slot, c, Disc(cx + 30, cy - 34, 14));
    FillSlot(atlas_, slot, {255, 255, 255, 255}, Disc(cx - 15, cy - 6, 10));
    FillSlot(atlas_, slot, {255, 255, 255, 255}, Disc(cx + 15, cy - 6, 10));
    FillSlot(atlas_, slot, {20, 20, 20, 255}, Disc(cx - 15, cy - 6, 5));
    FillSlot(atlas_, slot, {20, 20, 20, 255}, Disc(cx + 15, cy - 6, 5));
    FillSlot(atlas_, slot, {40, 30, 30, 255}, Disc(cx, cy + 16, 6));
    return;
  }
  if (slot == 10) {  // the fence: posts and rails
    for (int i = 0; i < 4; ++i) {
      // The posts start at 14, 42, 70 and 98, each 14 wide.
      float x0 = 14 + i * 28.0f;
      FillSlot(atlas_, slot, {124, 84, 44, 255}, RoundRect(x0, 22, x0 + 14, 140, 4));
    }
    FillSlot(atlas_, slot, {150, 104, 60, 255}, RoundRect(8, 50, 122, 62, 3));
    FillSlot(atlas_, slot, {150, 104, 60, 255}, RoundRect(8, 100, 122, 112, 3));
    return;
  }
  switch (static_cast<BlockerType>(slot - 11)) {
    case BlockerType::Hidden:
      FillSlot(atlas_, slot, {58, 68, 90, 255}, RoundRect(FaceX0, FaceY0, FaceX1, FaceY1, 11));
      // Three dots at x 36, 62 and 88; 62 is the middle of the face.
      for (int i = -1; i <= 1; ++i) FillSlot(atlas_, slot, {200, 210, 230, 255}, Disc(62 + i * 26.0f, 76, 8));
      break;
    case BlockerType::Frozen:
      // Partly transparent, so the tile and its objective stay visible under the ice.
      FillSlot(atlas_, slot, {150, 210, 250, 150}, RoundRect(FaceX0, FaceY0, FaceX1, FaceY1, 11));
      FillSlot(atlas_, slot, {255, 255, 255, 190}, [](float x, float y) {
        // x + y is constant along a diagonal, so this gives slanting stripes, 5 out of every 34
        // pixels.
        return x > FaceX0 && x < FaceX1 && y > FaceY0 && y < FaceY1 && std::fmod(x + y, 34.0f) < 5;
      });
      break;
    case BlockerType::NormalWrap:
      FillSlot(atlas_, slot, {200, 40, 50, 230}, RoundRect(FaceX0, FaceY0, FaceX0 + 18, FaceY1, 6));
      FillSlot(atlas_, slot, {200, 40, 50, 230}, RoundRect(FaceX1 - 18, FaceY0, FaceX1, FaceY1, 6));
      break;
    case BlockerType::UpgradedWrap:
      FillSlot(atlas_, slot, {225, 180, 40, 235}, [](float x, float y) {
        bool inFace = x > FaceX0 && x < FaceX1 && y > FaceY0 && y < FaceY1;
        return inFace && (x < FaceX0 + 18 || x > FaceX1 - 18 || y < FaceY0 + 18 || y > FaceY1 - 18);
      });
      break;
    default:  // Flip
      FillSlot(atlas_, slot, {140, 80, 200, 120}, [](float x, float y) {
        // x - y falls to about -141 on the face, and std::fmod keeps the sign, so every negative
        // value would count as stripe. Adding 400 keeps the value positive.
        return x > FaceX0 && x < FaceX1 && y > FaceY0 && y < FaceY1 && std::fmod(x - y + 400.0f, 28.0f) < 12;
      });
      break;
  }
}

void ThumbnailDrawer::Init() {
  // Paint and Draw take an atlas of width 0 as the sign that Init has not run. SlotsOf goes up to
  // slot 15, so SlotCount must be at least 16.
  atlas_ = Image(SlotWidth * SlotCount, SlotHeight);
  for (int slot = 0; slot < SlotCount; ++slot) DrawSlot(slot);
  output_ = Image(OutputSize, OutputSize);
}

DrawData ThumbnailDrawer::MakeDrawData(const TileData& t, bool blocked) {
  // Positions change from grid cells to tile units, two cells each, and x and y point at the
  // tile's centre plus a quarter unit less a half; FootprintOf relies on exactly this form. Layers
  // count from 1. The flag isBlock is reversed: 0 means blocked, 1 means free.
  return DrawData{(t.gridX + (t.width - 2) / 2 + 0.5f) * 0.5f,
                  (t.gridY + (t.height - 2) / 2 + 0.5f) * 0.5f,
                  static_cast<float>(t.gridL + 1),
                  static_cast<float>(t.width / 2),
                  blocked ? 0.0f : 1.0f,
                  static_cast<float>(static_cast<int>(t.objectiveType) + 1),
                  static_cast<float>(static_cast<int>(t.blockerType))};
}

// Scales the atlas slots to pw by ph pixels by picking one source pixel for each target pixel. The
// loops are clipped to the picture, while sx and sy are measured from the unclipped corner, so a
// tile that sticks out is cut and not squeezed.
void ThumbnailDrawer::Stamp(const std::array<int, 3>& slots, int px0, int py0, int pw, int ph, bool blocked) {
  // An empty target would divide by zero below.
  if (pw <= 0 || ph <= 0) return;
  for (int y = std::max(0, py0); y < std::min(OutputSize, py0 + ph); ++y) {
    const int sy = (y - py0) * SlotHeight / ph;
    for (int x = std::max(0, px0); x < std::min(OutputSize, px0 + pw); ++x) {
      const int sx = (x - px0) * SlotWidth / pw;
      uint8_t* p = output_.At(x, y);
      for (int s : slots) {
        if (s < 0) continue;
        const uint8_t* a = atlas_.At(s * SlotWidth + sx, sy);
        if (a[3] == 0) continue;
        Rgba c{a[0], a[1], a[2], a[3]};
        if (blocked) {
          // A blocked tile is darkened to 62 percent, 200 to 124 for example; its alpha stays, so
          // overlays keep their strength.
          c.r = static_cast<uint8_t>(c.r * 0.62f);
          c.g = static_cast<uint8_t>(c.g * 0.62f);
          c.b = static_cast<uint8_t>(c.b * 0.62f);
        }
        Blend(p, c);
      }
    }
  }
}

// Compares footprints without the layer shift, so covered means overlapping on the board and not
// merely in the shifted picture. Only records on a higher layer count.
void ThumbnailDrawer::MarkCovered(const std::vector<DrawData>& records, int index, int px0, int py0, int pw, int ph) {
  const DrawData& d = records[static_cast<size_t>(index)];
  const Footprint a = FootprintOf(d);
  bool covered = false;
  for (const DrawData& u : records) {
    if (u.layer <= d.layer) continue;
    const Footprint b = FootprintOf(u);
    // Two ranges overlap when each starts before the other ends. For unit tiles at left 3 and 4, 4
    // < 4 - 0.01 fails, so neighbours do not count; at 3 and 3.5 the test holds.
    covered = covered || (a.left < b.left + b.size - Touch && b.left < a.left + a.size - Touch &&
                          a.bottom < b.bottom + b.size - Touch && b.bottom < a.bottom + a.size - Touch);
  }
  if (!covered) return;
  // The tile's outline, then the tile in small at its centre, over whatever lies on it.
  const int line = std::max(2, pw / 24);
  for (int y = std::max(0, py0); y < std::min(OutputSize, py0 + ph); ++y) {
    for (int x = std::max(0, px0); x < std::min(OutputSize, px0 + pw); ++x) {
      const bool edge = x < px0 + line || x >= px0 + pw - line || y < py0 + line || y >= py0 + ph - line;
      if (edge) Blend(output_.At(x, y), CoveredMark);
    }
  }
  const int mw = pw / 2, mh = ph / 2;
  // Half size and centred, passed as not blocked so that it keeps its full colours.
  Stamp(SlotsOf(d), px0 + (pw - mw) / 2, py0 + (ph - mh) / 2, mw, mh, false);
}

// Paints an opaque strip along the bottom edge. Paint takes its height off the room for the board,
// so the tiles stay above it.
void ThumbnailDrawer::DrawCaption(std::string_view caption) {
  const int top = OutputSize - CaptionHeight;
  for (int y = top; y < OutputSize; ++y)
    for (int x = 0; x < OutputSize; ++x) {
      uint8_t* p = output_.At(x, y);
      p[0] = 14, p[1] = 28, p[2] = 24, p[3] = 255;
    }
  // As large as fits on one line, at most 40 pixels high; a long name is cut at the edge.
  const int fit = (OutputSize - 48) / std::max(1, PixelFont::TextWidth(caption, 1));
  // At least 1, so that a name too long for the line is still drawn.
  const int scale = std::clamp(fit, 1, 8);
  // Centred, but never closer than 24 pixels to the left edge, so an overlong name loses its end
  // and not its beginning.
  const int x = std::max(24, (OutputSize - PixelFont::TextWidth(caption, scale)) / 2);
  const int y = top + (CaptionHeight - PixelFont::GlyphHeight * scale) / 2;
  PixelFont::DrawText(output_, x, y, caption, scale, {240, 236, 220});
}

void ThumbnailDrawer::Paint(const std::vector<DrawData>& records, std::string_view caption) {
  if (atlas_.width == 0) Init();
  // The picture of the previous call is still in output_, so each pixel is set anew, opaque.
  for (size_t i = 0; i < output_.rgba.size(); i += 4) {
    output_.rgba[i] = 30;
    output_.rgba[i + 1] = 58;
    output_.rgba[i + 2] = 50;
    output_.rgba[i + 3] = 255;
  }
  if (!caption.empty()) DrawCaption(caption);
  if (records.empty()) return;
  // Each layer shifts the picture a little up and to the left, as on the board.
  constexpr float ShiftX = Config::TileLayerOffsetX / (Config::NodeWidth * 2);
  constexpr float ShiftY = Config::TileLayerOffsetY / (Config::NodeHeight * 2);
  // The lowest layer, number 1, gets no shift. The bounds below use the shifted edges, so the
  // whole stack fits into the picture.
  auto left = [&](const DrawData& d) { return FootprintOf(d).left + ShiftX * (d.layer - 1); };
  auto bottom = [&](const DrawData& d) { return FootprintOf(d).bottom + ShiftY * (d.layer - 1); };
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DrawData& d : records) {
    minX = std::min(minX, left(d));
    maxX = std::max(maxX, left(d) + d.size);
    minY = std::min(minY, bottom(d));
    maxY = std::max(maxY, bottom(d) + d.size);
  }
  const float boardHeight = static_cast<float>(caption.empty() ? OutputSize : OutputSize - CaptionHeight);
  const float aspect = static_cast<float>(SlotWidth) / SlotHeight;
  // The smallest of three limits: the slot's own height, so that pictures are never enlarged, and
  // the heights at which the board fits vertically and horizontally with 32 pixels free on each
  // side.
  const float tileH = std::min({static_cast<float>(SlotHeight), (boardHeight - 64.0f) / (maxY - minY),
                                (OutputSize - 64.0f) / ((maxX - minX) * aspect)});
  const float tileW = tileH * aspect;
  const float originX = (OutputSize - (maxX - minX) * tileW) / 2;
  const float originY = (boardHeight - (maxY - minY) * tileH) / 2;

  std::vector<int> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Painting order: lower layers first, then the rows from the top of the board down, then left to
  // right, so later tiles lie over the edges of earlier ones.
  std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
    const DrawData &a = records[static_cast<size_t>(i)], &b = records[static_cast<size_t>(j)];
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.y != b.y) return a.y > b.y;
    return a.x < b.x;
  });
  auto place = [&](const DrawData& d, int& px0, int& py0, int& pw, int& ph) {
    px0 = static_cast<int>(std::floor(originX + (left(d) - minX) * tileW));
    // Board y grows upwards and picture rows grow downwards, so the top edge is measured from
    // maxY; the highest tile starts at originY.
    py0 = static_cast<int>(std::floor(originY + (maxY - bottom(d) - d.size) * tileH));
    pw = static_cast<int>(d.size * tileW);
    ph = static_cast<int>(d.size * tileH);
  };
  int px0, py0, pw, ph;
  for (int i : order) {
    const DrawData& d = records[static_cast<size_t>(i)];
    place(d, px0, py0, pw, ph);
    Stamp(SlotsOf(d), px0, py0, pw, ph, d.isBlock == 0);
  }
  // A second pass, because marks made while stamping would be painted over by higher tiles.
  for (int i : order) {
    const DrawData& d = records[static_cast<size_t>(i)];
    const auto slots = SlotsOf(d);
    // The fence rings the tiles laid in it, which hide only its middle.
    const bool fence = d.objectiveType == static_cast<float>(static_cast<int>(ObjectiveType::FenceTile) + 1);
    // Plain tiles need no mark, and a fence gets one only when it also has a blocker.
    if ((slots[1] < 0 || fence) && slots[2] < 0) continue;
    place(d, px0, py0, pw, ph);
    MarkCovered(records, i, px0, py0, pw, ph);
  }
}

// Returns false and writes nothing for a map without tiles.
bool ThumbnailDrawer::Draw(const MapData& mapData, const std::filesystem::path& path, std::string_view caption) {
  const int n = static_cast<int>(mapData.tiles.size());
  if (n == 0) return false;
  if (atlas_.width == 0) Init();
  tiles_.Clear(true);
  tiles_.Init(mapData, n, false, false);
  records_.clear();
  const auto& live = tiles_.GetTiles();
  // Map tile i is paired with live tile i, so tiles_ must keep the order of the map. IsBlock is
  // asked only after all tiles are loaded.
  for (int i = 0; i < n; ++i) records_.push_back(MakeDrawData(mapData.tiles[i], live.Data()[i]->IsBlock()));
  // The records hold their own numbers, so the live tiles can go before painting.
  tiles_.Clear(true);
  Paint(records_, caption);
  auto out = path;
  // Appended and not swapped in as the extension, so a name such as "a.5" becomes "a.5.png" and
  // keeps its ending.
  out += ".png";
  WritePng(output_, out);
  return true;
}

}  // namespace Mahjong
