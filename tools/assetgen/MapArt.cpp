#include "MapArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "Shapes.h"
#include "data/MapFile.h"

namespace AssetGen {

namespace {

// Full-size pixels per canvas unit: the reference screen at 1080 pixels wide.
constexpr float UiPixelsPerUnit = 1.0f;
constexpr int DigitPointSize = 150;
// The icon's box in a map cell, canvas units: the full-size level draws it one to one.
constexpr int IconWidth = 104, IconHeight = 136;

const Color Ink = Rgb(14, 38, 49);  // the home bars' colour: outlines and shadows
const Color Ivory = Rgb(251, 244, 226);

// Each pack's tiles show their thickness in the pack's own colour.
const Color PackColors[] = {Rgb(47, 158, 122), Rgb(224, 112, 79), Rgb(63, 143, 208),
                            Rgb(224, 160, 48), Rgb(138, 98, 200), Rgb(208, 80, 127)};

int AlignUp(int v) { return (v + LevelAlign - 1) / LevelAlign * LevelAlign; }

// A silhouette filled in colour c.
Image Inked(const Image& shape, Color c) {
  Image out = shape;
  out.Recolor(c);
  return out;
}

Image DrawDigit(const Image& glyph, const Detail& d) {
  const float outline = d.Line(7.0f, 1.5f);
  const float drop = d.Line(6.0f, 1.0f);
  const int margin = static_cast<int>(std::ceil(outline + drop)) + 4;
  const int w = AlignUp(glyph.Width() + 2 * margin), h = AlignUp(glyph.Height() + 2 * margin);
  Image placed(w, h);
  placed.Draw(glyph, (w - glyph.Width()) / 2, (h - glyph.Height()) / 2);
  const Image rim = Inked(Dilate(placed, outline), Ink);
  Image out(w, h);
  out.Draw(Blur(rim, drop), 0, static_cast<int>(drop), 0.6f);
  out.Draw(rim, 0, 0);
  // White at the top to a warm cream below: the number stands out from the cell's blue.
  Image fill = placed;
  for (int y = 0; y < h; ++y) {
    const Color c = Mix(Rgb(255, 255, 255), Rgb(255, 226, 150), static_cast<float>(y) / h);
    for (int x = 0; x < w; ++x) {
      Pixel& p = fill.At(x, y);
      p = {c.r * p.a, c.g * p.a, c.b * p.a, p.a};
    }
  }
  out.Draw(fill, 0, 0);
  return out;
}

struct TileRect {
  RectF face;
  int layer = 0;
};

// The map's tiles as face rectangles in world units (y down), in drawing order: lower layers
// first, then from the top row down and from the left, as the board draws them.
std::vector<TileRect> Layout(const Mahjong::MapData& map) {
  constexpr float cellW = 1.4f, cellH = 1.9f;
  // Twice the board's per-layer shift: a stack reads at this size.
  constexpr float shiftX = -0.3f, shiftY = -0.45f;
  std::vector<const Mahjong::TileData*> order;
  for (const Mahjong::TileData& t : map.tiles) order.push_back(&t);
  std::stable_sort(order.begin(), order.end(), [](const Mahjong::TileData* a, const Mahjong::TileData* b) {
    if (a->gridL != b->gridL) return a->gridL < b->gridL;
    if (a->gridY != b->gridY) return a->gridY > b->gridY;
    return a->gridX < b->gridX;
  });
  std::vector<TileRect> out;
  for (const Mahjong::TileData* t : order) {
    const float x0 = t->gridX * cellW + t->gridL * shiftX;
    const float y0 = -(t->gridY + t->height) * cellH + t->gridL * shiftY;
    out.push_back({{x0, y0, x0 + t->width * cellW, y0 + t->height * cellH}, t->gridL});
  }
  return out;
}

// The layout fitted into the icon: a dark rim round the whole shape, then each tile as a block
// in the pack's colour with its face inset, lighter the higher it lies. No line between tiles
// but the block's own colour: at the 50 to 70 px a cell shows an icon at, lines would drown the
// faces of a big map.
Image DrawIcon(const std::vector<TileRect>& tiles, Color side, const Detail& d) {
  Image out(IconWidth, IconHeight);
  // Thickness shown right of and below each face, in world units.
  constexpr float thickX = 0.25f, thickY = 0.35f;
  RectF box{1e9f, 1e9f, -1e9f, -1e9f};
  int top = 0;
  for (const TileRect& t : tiles) {
    box = {std::min(box.x0, t.face.x0), std::min(box.y0, t.face.y0), std::max(box.x1, t.face.x1 + thickX),
           std::max(box.y1, t.face.y1 + thickY)};
    top = std::max(top, t.layer);
  }
  const float rim = d.Line(3.0f, 1.0f);
  const float margin = rim + 2.0f;
  const float k = std::min((IconWidth - 2 * margin) / box.Width(), (IconHeight - 2 * margin) / box.Height());
  const float ox = (IconWidth - box.Width() * k) * 0.5f - box.x0 * k;
  const float oy = (IconHeight - box.Height() * k) * 0.5f - box.y0 * k;
  const float gap = d.Line(1.0f, 0.5f);
  auto bodyOf = [&](const TileRect& t) {
    return RectF{t.face.x0 * k + ox, t.face.y0 * k + oy, (t.face.x1 + thickX) * k + ox, (t.face.y1 + thickY) * k + oy};
  };
  auto radiusOf = [&](const RectF& r) { return std::min(r.Width(), r.Height()) * 0.16f; };
  for (const TileRect& t : tiles) {
    const RectF body = bodyOf(t);
    Fill(
        out, Around(body, rim + 1), [&](float x, float y) { return RoundRectSdf(x, y, body, radiusOf(body)) - rim; },
        [&](float, float) { return Ink; });
  }
  const Color dark = Shade(side, 0.62f);
  for (const TileRect& t : tiles) {
    const RectF body = bodyOf(t);
    const RectF face{body.x0 + gap, body.y0 + gap, body.x1 - thickX * k - gap * 0.5f,
                     body.y1 - thickY * k - gap * 0.5f};
    Fill(
        out, Around(body, 1), [&](float x, float y) { return RoundRectSdf(x, y, body, radiusOf(body)); },
        [&](float, float) { return dark; });
    const float height = top > 0 ? static_cast<float>(t.layer) / top : 1.0f;
    const Color lit = Mix(Mix(side, Ivory, 0.45f), Ivory, height);
    Fill(
        out, Around(face, 1), [&](float x, float y) { return RoundRectSdf(x, y, face, radiusOf(face)); },
        [&](float, float) { return lit; });
  }
  return out;
}

}  // namespace

std::array<Image, 10> RenderDigits(Fonts& fonts) {
  std::array<Image, 10> digits;
  for (int i = 0; i < 10; ++i) {
    digits[i] = fonts.Text(std::to_string(i), DigitPointSize);
    if (digits[i].Empty()) throw std::runtime_error("the sans font draws no digit " + std::to_string(i));
  }
  return digits;
}

void WriteNumbers(const std::filesystem::path& root, const std::array<Image, 10>& digits) {
  Atlas atlas(UiPixelsPerUnit);
  for (int i = 0; i < 10; ++i) {
    std::array<Image, LevelCount> levels;
    for (int l = 0; l < LevelCount; ++l) levels[l] = DrawDigit(digits[i], Detail{LevelDivisors[l]});
    // One canvas size for all levels (the outline grows at the small ones).
    int w = 0, h = 0;
    for (const Image& level : levels) w = std::max(w, level.Width()), h = std::max(h, level.Height());
    for (Image& level : levels) {
      Image sized(w, h);
      sized.Draw(level, (w - level.Width()) / 2, (h - level.Height()) / 2);
      level = std::move(sized);
    }
    atlas.Add({std::to_string(i), std::move(levels), w * 0.5f, h * 0.5f});
  }
  atlas.Write(root / "UI" / "Numbers");
}

std::vector<std::vector<std::filesystem::path>> FindPackMaps(const std::filesystem::path& packs) {
  std::vector<std::vector<std::filesystem::path>> out;
  for (int pack = 1; std::filesystem::is_directory(packs / std::to_string(pack)); ++pack) {
    std::vector<std::filesystem::path> maps;
    for (int map = 1;; ++map) {
      const auto file = packs / std::to_string(pack) / std::to_string(map);
      if (!std::filesystem::is_regular_file(file)) break;
      maps.push_back(file);
    }
    out.push_back(std::move(maps));
  }
  return out;
}

void WriteMapIcons(const std::filesystem::path& root, int pack, const std::vector<std::filesystem::path>& maps) {
  constexpr int colorCount = static_cast<int>(sizeof(PackColors) / sizeof(PackColors[0]));
  const Color side = PackColors[(pack - 1) % colorCount];
  Atlas atlas(UiPixelsPerUnit);
  for (size_t i = 0; i < maps.size(); ++i) {
    std::vector<TileRect> tiles;
    try {
      tiles = Layout(Mahjong::DataUtils::LoadMap(maps[i]));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lumora-assetgen: warning: %s: %s (a blank icon instead)\n", maps[i].string().c_str(),
                   e.what());
    }
    if (tiles.empty()) tiles.push_back({{0, 0, 2.8f, 3.8f}, 0});
    std::array<Image, LevelCount> levels;
    for (int l = 0; l < LevelCount; ++l) levels[l] = DrawIcon(tiles, side, Detail{LevelDivisors[l]});
    atlas.Add({std::to_string(i + 1), std::move(levels), IconWidth * 0.5f, IconHeight * 0.5f});
  }
  atlas.Write(root / "MapIcons" / std::to_string(pack));
}

}  // namespace AssetGen
