/*
 * Composes one large picture from a tile set's JSON config, its atlas and its background, and
 * writes it as a PNG. WriteContactSheet turns the config's sprite paths into atlas names, sorts
 * them into five rows of cells, and draws those rows at three sizes, then the fences, then a
 * sample board. AtlasReader supplies each sprite already cut and scaled, and Put places it by its
 * pivot, so the layers of a tile line up when given the same centre. A running y carries the
 * layout downward, so the sections must be drawn in the order in which they stack.
 */
#include "Preview.h"

#include <SDL2/SDL_image.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "Atlas.h"
#include "Png.h"
#include "Shapes.h"

namespace AssetGen {

namespace {

struct Sprite {
  Image image;
  float pivotX, pivotY;
};

// The set's atlas as the game would load it: regions of one level's page.
class AtlasReader {
 public:
  AtlasReader(const std::filesystem::path& folder) {
    std::ifstream in(folder / "atlas.json");
    if (!in) throw std::runtime_error("no atlas in " + folder.string());
    index_ = nlohmann::json::parse(in);
    for (const auto& level : index_.at("levels")) {
      // Every level's page is decoded here once, keyed by its divisor, so Get only crops. Asking
      // Get for a divisor the atlas does not list throws from at().
      pages_[level.at("divisor").get<int>()] = ReadPng(folder / level.at("file").get<std::string>());
    }
  }

  // A sprite at level `divisor`, resized by `scale` on top of that.
  Sprite Get(const std::string& name, int divisor, float scale) const {
    const auto& s = index_.at("sprites").at(name);
    // The index holds full-size coordinates, and both edges are divided rather than the width.
    // With x 8, w 140 and divisor 4 the region runs from 2 to 37, 35 pixels wide.
    const Bounds r{s.at("x").get<int>() / divisor, s.at("y").get<int>() / divisor,
                   (s.at("x").get<int>() + s.at("w").get<int>()) / divisor,
                   (s.at("y").get<int>() + s.at("h").get<int>()) / divisor};
    Image part = Crop(pages_.at(divisor), r);
    // pivotY is a fraction measured from the bottom while pictures count rows from the top, hence
    // the flip: 0.25 on a 40 pixel region gives 30 from the top. The pivot is then scaled with the
    // picture to stay on the same spot.
    float px = s.at("pivotX").get<float>() * r.Width(), py = (1.0f - s.at("pivotY").get<float>()) * r.Height();
    if (scale != 1.0f) {
      part = Resize(part, std::max(1, static_cast<int>(std::lround(part.Width() * scale))),
                    std::max(1, static_cast<int>(std::lround(part.Height() * scale))));
      px *= scale;
      py *= scale;
    }
    return {std::move(part), px, py};
  }

 private:
  nlohmann::json index_;
  std::map<int, Image> pages_;
};

// Multiplies a picture's colour by a tint, as the game's sprite renderer does.
Image Tinted(const Image& src, const nlohmann::json& c) {
  Image out = src;
  const float r = c.at("r"), g = c.at("g"), b = c.at("b"), a = c.at("a");
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      Pixel& p = out.At(x, y);
      // The colour channels take the tint's alpha as well as their own factor, the rule for
      // premultiplied pixels; scaling p.a alone would leave a half-transparent tint too bright.
      p = {p.r * r * a, p.g * g * a, p.b * b * a, p.a * a};
    }
  }
  return out;
}

void Put(Image& sheet, const Sprite& s, float cx, float cy) {
  sheet.Draw(s.image, static_cast<int>(std::lround(cx - s.pivotX)), static_cast<int>(std::lround(cy - s.pivotY)));
}

std::string Name(const nlohmann::json& path) {
  const std::string p = path.get<std::string>();
  // Without a slash rfind returns npos, and adding one wraps to 0, so the whole string is kept.
  return p.substr(p.rfind('/') + 1);
}

}  // namespace

void WriteContactSheet(const std::filesystem::path& root, int set, const std::filesystem::path& file) {
  if (IMG_Init(IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("IMG_Init: ") + IMG_GetError());
  const std::string id = std::to_string(set);
  std::ifstream in(root / "Tilesets" / (id + ".json"));
  if (!in) throw std::runtime_error("no tile set " + id + " in " + root.string());
  const nlohmann::json config = nlohmann::json::parse(in);
  const AtlasReader atlas(root / "Tilesets" / id);
  const Image background = ReadPng(root / "Skins" / ("Bg" + id + ".png"));

  // Rows of tiles: each entry is (body or whole-tile picture, optional face/overlay pictures).
  struct Cell {
    std::string body;
    std::vector<std::string> over;
  };
  std::vector<std::vector<Cell>> rows(5);
  for (const auto* list : {"normalTileSprites", "groupTile1Sprites", "groupTile2Sprites"}) {
    // The three lists run on as one sequence: the first 21 sprites fill row 0 and the rest go to
    // row 1, wherever one list ends and the next begins.
    for (const auto& p : config.at(list)) rows[rows[0].size() < 21 ? 0 : 1].push_back({"body", {Name(p)}});
  }
  for (const auto& p : config.at("objectiveTleSprites")) rows[2].push_back({Name(p), {}});
  rows[2].push_back({"blank", {"circle5"}});
  rows[2].push_back({"blank", {"char7"}});
  for (const auto& p : config.at("powerupTileSprites")) rows[2].push_back({Name(p), {}});
  rows[3].push_back({"body", {"bamboo4", "hidden"}});
  rows[3].push_back({"body", {"bamboo4", "frozen"}});
  rows[3].push_back({"body", {"bamboo4", "flipBack"}});
  rows[3].push_back({"body", {"circle6", "wrapNormal"}});
  rows[3].push_back({"body", {"circle6", "wrapUpgraded"}});
  for (const auto& p : config.at("normalBlockerTileSprites")) rows[3].push_back({"body", {"windEast", Name(p)}});
  for (const auto& p : config.at("upgradedBlockerTileSprites")) rows[3].push_back({"body", {"windEast", Name(p)}});
  rows[4].push_back({"body", {"dragonRed", "glow"}});

  // Three sizes: about 30 px wide (the full board in a 540 px window), 60 px, and 120 px.
  struct Size {
    int divisor;
    float scale;
  };
  // Each scale finishes what the divisor starts: a 140 unit tile is 35 pixels wide at divisor 4,
  // and 30/35 brings it to 30.
  const Size sizes[] = {{4, 30.0f / 35.0f}, {2, 60.0f / 70.0f}, {1, 120.0f / 140.0f}};
  const int width = 1920;
  int height = 20;
  // Must match the drawing loop below: five rows at 1.25 tile heights and a 20 pixel gap for each
  // size. A sixth row needs the 5 changed here too.
  for (const Size& s : sizes) height += static_cast<int>(5 * 190.0f / s.divisor * s.scale * 1.25f) + 20;
  height += 760;
  Image sheet(width, height);
  // A constant distance of -1 gives full coverage, so the whole sheet gets the flat colour.
  Fill(
      sheet, [](float, float) { return -1.0f; }, [](float, float) { return Rgb(40, 44, 52); });

  float y = 20.0f;
  for (const Size& s : sizes) {
    const float tileW = 140.0f / s.divisor * s.scale, tileH = 190.0f / s.divisor * s.scale;
    for (const auto& row : rows) {
      float x = 20.0f + tileW * 0.5f;
      for (const Cell& cell : row) {
        const float cy = y + tileH * 0.5f;
        // Drawn from back to front on one centre: shadow, body, then the overlays in list order,
        // so "hidden" or "glow" lands over the face.
        Put(sheet, atlas.Get("shadow", s.divisor, s.scale), x, cy);
        Put(sheet, atlas.Get(cell.body, s.divisor, s.scale), x, cy);
        for (const std::string& o : cell.over) Put(sheet, atlas.Get(o, s.divisor, s.scale), x, cy);
        x += tileW * 1.3f;
      }
      y += tileH * 1.25f;
    }
    y += 20.0f;
  }
  // The fences, at the middle size.
  {
    float x = 20.0f + 140.0f / 2.0f * (60.0f / 70.0f);
    const float scale = 60.0f / 70.0f;
    const float cy = y + 190.0f / 2.0f * scale;
    for (const auto* list : {"fenceSprites", "fenceOpenSprites"}) {
      for (const auto& p : config.at(list)) {
        Put(sheet, atlas.Get(Name(p), 2, scale), x, cy);
        x += 140.0f * scale * 1.25f;
      }
    }
  }
  // A stacked board on the background: 30 px tiles, layers shifted as the game shifts them.
  {
    const float scale = 30.0f / 35.0f;
    // Skips the fence row, which is two tile heights tall (about 163 pixels at this scale), plus a
    // 20 pixel gap.
    const float top = y + 380.0f / 2.0f * (60.0f / 70.0f) + 20.0f;
    const Image bg = Resize(background, 540, 960);
    sheet.Draw(Crop(bg, {0, 200, 540, 520}), 20, static_cast<int>(top));
    const float tileW = 35.0f * scale, tileH = 47.5f * scale;
    // Offsets for each layer, up and to the left: about -1.6 and -2.4 pixels, so layer 3 sits
    // roughly 5 pixels left and 7 up.
    const float shiftX = -0.15f * 12.5f * scale, shiftY = -0.225f * 12.5f * scale;
    const auto& normals = config.at("normalTileSprites");
    int k = 0;
    // Layers go from bottom to top so that higher tiles cover lower ones. They shrink from 12 by 5
    // to 3 by 2, and each starts 1.5 columns and half a row further in.
    for (int layer = 0; layer < 4; ++layer) {
      const int cols = 12 - layer * 3, rowsN = 5 - layer;
      for (int r = 0; r < rowsN; ++r) {
        for (int c = 0; c < cols; ++c) {
          const float cx = 40.0f + (layer * 1.5f + c) * tileW + layer * shiftX;
          const float cy = top + 30.0f + (layer * 0.5f + r) * tileH + layer * shiftY;
          // Below the top layer, a tile with neighbours on both sides counts as blocked. The
          // selected one is the middle tile of each top row.
          const bool blocked = layer < 3 && c > 0 && c < cols - 1;
          const bool selected = layer == 3 && c == 1;
          // k counts across all layers, taking entries 0, 7, 14 and so on, wrapped to the list's
          // length; the list must not be empty.
          const std::string face = Name(normals[(k++ * 7) % normals.size()]);
          Put(sheet, atlas.Get("shadow", 4, scale), cx, cy);
          Sprite body = atlas.Get("body", 4, scale), f = atlas.Get(face, 4, scale);
          if (blocked) {
            body.image = Tinted(body.image, config.at("blockedColor"));
            f.image = Tinted(f.image, config.at("blockedColor"));
          }
          if (selected) f.image = Tinted(f.image, config.at("selectedColor"));
          Put(sheet, body, cx, cy);
          Put(sheet, f, cx, cy);
          if (selected) Put(sheet, atlas.Get("glow", 4, scale), cx, cy);
        }
      }
    }
  }
  WritePng(file, sheet);
}

}  // namespace AssetGen
