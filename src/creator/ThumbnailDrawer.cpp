#include "creator/ThumbnailDrawer.h"

#include <png.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>

#include "board/Tile.h"
#include "data/FileIO.h"

namespace Mahjong {
namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

void Blend(uint8_t* p, Rgba c) {
  const int a = c.a, inv = 255 - c.a;
  const int outA = a + p[3] * inv / 255;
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
      if (inside(x + 0.5f, y + 0.5f)) Blend(img.At(ox + x, y), c);
    }
  }
}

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

// libpng's output: the encoded bytes are gathered in the vector given to png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool full = false;
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    full = true;  // png_error leaves by longjmp, which must not cross a C++ handler
  }
  if (full) png_error(png, "out of memory");
}

}  // namespace

void WritePng(const Image& image, const std::filesystem::path& path) {
  // Encoded in memory and saved with WriteToFile, the one way the tool writes a file.
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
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
  DataUtils::WriteToFile(path, bytes);
}

Image ReadPng(const std::filesystem::path& path) {
  const auto bytes = DataUtils::LoadFile(path);
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    throw std::runtime_error(fmt::format("{}: not a PNG picture", path.string()));
  }
  img.format = PNG_FORMAT_RGBA;
  Image out(static_cast<int>(img.width), static_cast<int>(img.height));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    throw std::runtime_error(fmt::format("{}: damaged PNG picture", path.string()));
  }
  return out;
}

ThumbnailDrawer::ThumbnailDrawer()
    : board_(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer), pool_(false, false), tiles_(board_, pool_) {}

void ThumbnailDrawer::DrawSlot(int slot) {
  if (slot == 0) {
    FillSlot(atlas_, 0, {150, 128, 96, 255}, RoundRect(2, 2, 128, 159, 14));  // side
    FillSlot(atlas_, 0, {250, 246, 234, 255}, RoundRect(FaceX0, FaceY0, FaceX1, FaceY1, 11));
    return;
  }
  if (slot >= 1 && slot <= 9) {
    Rgba c = AnimalColors[slot - 1];
    const float cx = (FaceX0 + FaceX1) / 2, cy = (FaceY0 + FaceY1) / 2;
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
      for (int i = -1; i <= 1; ++i) FillSlot(atlas_, slot, {200, 210, 230, 255}, Disc(62 + i * 26.0f, 76, 8));
      break;
    case BlockerType::Frozen:
      FillSlot(atlas_, slot, {150, 210, 250, 150}, RoundRect(FaceX0, FaceY0, FaceX1, FaceY1, 11));
      FillSlot(atlas_, slot, {255, 255, 255, 190}, [](float x, float y) {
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
        return x > FaceX0 && x < FaceX1 && y > FaceY0 && y < FaceY1 && std::fmod(x - y + 400.0f, 28.0f) < 12;
      });
      break;
  }
}

void ThumbnailDrawer::Init() {
  atlas_ = Image(SlotWidth * SlotCount, SlotHeight);
  for (int slot = 0; slot < SlotCount; ++slot) DrawSlot(slot);
  output_ = Image(OutputSize, OutputSize);
}

DrawData ThumbnailDrawer::MakeDrawData(const TileData& t, bool blocked) {
  return DrawData{(t.gridX + (t.width - 2) / 2 + 0.5f) * 0.5f,
                  (t.gridY + (t.height - 2) / 2 + 0.5f) * 0.5f,
                  static_cast<float>(t.gridL + 1),
                  static_cast<float>(t.width / 2),
                  blocked ? 0.0f : 1.0f,
                  static_cast<float>(static_cast<int>(t.objectiveType) + 1),
                  static_cast<float>(static_cast<int>(t.blockerType))};
}

void ThumbnailDrawer::Paint(const std::vector<DrawData>& records) {
  if (atlas_.width == 0) Init();
  for (size_t i = 0; i < output_.rgba.size(); i += 4) {
    output_.rgba[i] = 30;
    output_.rgba[i + 1] = 58;
    output_.rgba[i + 2] = 50;
    output_.rgba[i + 3] = 255;
  }
  if (records.empty()) return;
  // Each layer shifts the picture a little up and to the left, as on the board.
  constexpr float ShiftX = Config::TileLayerOffsetX / (Config::NodeWidth * 2);
  constexpr float ShiftY = Config::TileLayerOffsetY / (Config::NodeHeight * 2);
  auto left = [&](const DrawData& d) { return d.x - 0.25f - (d.size - 1) * 0.5f + ShiftX * (d.layer - 1); };
  auto bottom = [&](const DrawData& d) { return d.y - 0.25f - (d.size - 1) * 0.5f + ShiftY * (d.layer - 1); };
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DrawData& d : records) {
    minX = std::min(minX, left(d));
    maxX = std::max(maxX, left(d) + d.size);
    minY = std::min(minY, bottom(d));
    maxY = std::max(maxY, bottom(d) + d.size);
  }
  const float room = OutputSize - 64.0f;
  const float aspect = static_cast<float>(SlotWidth) / SlotHeight;
  const float tileH = std::min({static_cast<float>(SlotHeight), room / (maxY - minY), room / ((maxX - minX) * aspect)});
  const float tileW = tileH * aspect;
  const float originX = (OutputSize - (maxX - minX) * tileW) / 2;
  const float originY = (OutputSize - (maxY - minY) * tileH) / 2;

  std::vector<const DrawData*> order;
  for (const DrawData& d : records) order.push_back(&d);
  std::stable_sort(order.begin(), order.end(), [](const DrawData* a, const DrawData* b) {
    if (a->layer != b->layer) return a->layer < b->layer;
    if (a->y != b->y) return a->y > b->y;
    return a->x < b->x;
  });
  for (const DrawData* d : order) {
    const int px0 = static_cast<int>(std::floor(originX + (left(*d) - minX) * tileW));
    const int py0 = static_cast<int>(std::floor(originY + (maxY - bottom(*d) - d->size) * tileH));
    const int pw = static_cast<int>(d->size * tileW), ph = static_cast<int>(d->size * tileH);
    int slots[3] = {0, -1, -1};
    if (d->objectiveType >= 1 && d->objectiveType <= 10) slots[1] = static_cast<int>(d->objectiveType);
    if (d->blockerType >= 0 && d->blockerType <= 4) slots[2] = 11 + static_cast<int>(d->blockerType);
    const bool blocked = d->isBlock == 0;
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
            c.r = static_cast<uint8_t>(c.r * 0.62f);
            c.g = static_cast<uint8_t>(c.g * 0.62f);
            c.b = static_cast<uint8_t>(c.b * 0.62f);
          }
          Blend(p, c);
        }
      }
    }
  }
}

bool ThumbnailDrawer::Draw(const MapData& mapData, const std::filesystem::path& path) {
  const int n = static_cast<int>(mapData.tiles.size());
  if (n == 0) return false;
  if (atlas_.width == 0) Init();
  tiles_.Clear(true);
  tiles_.Init(mapData, n, false, false);
  records_.clear();
  const auto& live = tiles_.GetTiles();
  for (int i = 0; i < n; ++i) records_.push_back(MakeDrawData(mapData.tiles[i], live.Data()[i]->IsBlock()));
  tiles_.Clear(true);
  Paint(records_);
  auto out = path;
  out += ".png";
  WritePng(output_, out);
  return true;
}

}  // namespace Mahjong
