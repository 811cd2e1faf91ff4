// Every special tile and every tile state stays apart for players who do not see colours
// apart: screenshots of the special tiles, run through the colour-blindness matrices, must
// still differ by a measured contrast once a plain change of tint or brightness is taken out.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/LevelFixture.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Graphics.h"

namespace TestSupport {
namespace {

using Matrix = std::array<float, 9>;
struct Deficiency {
  const char* name;
  Matrix m;  // linear RGB, full severity
};
const Deficiency Deficiencies[] = {
    {"protanopia",
     {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f}},
    {"deuteranopia",
     {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f}},
    {"tritanopia",
     {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f}},
};

float Linear(std::uint8_t c) {
  const float v = static_cast<float>(c) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Pixels of a screenshot (RGBA32 rows, top first) in linear RGB.
using Pixels = std::vector<std::array<float, 3>>;

void Add(const SDL_Surface& s, int x0, int y0, int x1, int y1, Pixels& out) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int sx = std::clamp(x, 0, s.w - 1), sy = std::clamp(y, 0, s.h - 1);
      const auto* p = static_cast<const std::uint8_t*>(s.pixels) + sy * s.pitch + sx * 4;
      out.push_back({Linear(p[0]), Linear(p[1]), Linear(p[2])});
    }
}

// A tile as the test reads it: inside its face, where a state's tint lies evenly over everything,
// and a band just off its top and left edges (away from its thickness and shadow), where a tint
// does not reach.
struct Shot {
  Pixels face, band;
};

// Luminance as a player with this deficiency sees it; scaled to its own mean when `even` (so a
// tint or brightness change over the whole face counts for nothing).
std::vector<float> SeenLuminance(const Pixels& px, const Matrix& m, bool even) {
  std::vector<float> lum;
  double sum = 0;
  for (const auto& c : px) {
    const float r = std::clamp(m[0] * c[0] + m[1] * c[1] + m[2] * c[2], 0.0f, 1.0f);
    const float g = std::clamp(m[3] * c[0] + m[4] * c[1] + m[5] * c[2], 0.0f, 1.0f);
    const float b = std::clamp(m[6] * c[0] + m[7] * c[1] + m[8] * c[2], 0.0f, 1.0f);
    lum.push_back(0.2126f * r + 0.7152f * g + 0.0722f * b);
    sum += lum.back();
  }
  const float mean = static_cast<float>(sum / static_cast<double>(lum.size()));
  if (even)
    for (float& l : lum) l /= std::max(mean, 1e-4f);
  return lum;
}

// The share of pixels whose seen luminance differs by a contrast ratio of at least 1.5.
float Share(const Pixels& a, const Pixels& b, const Matrix& m, bool even) {
  const auto la = SeenLuminance(a, m, even), lb = SeenLuminance(b, m, even);
  int apart = 0;
  for (std::size_t i = 0; i < la.size(); ++i) {
    const float hi = std::max(la[i], lb[i]), lo = std::min(la[i], lb[i]);
    if ((hi + 0.05f) / (lo + 0.05f) >= 1.5f) ++apart;
  }
  return static_cast<float>(apart) / static_cast<float>(la.size());
}

float Apart(const Shot& a, const Shot& b, const Matrix& m) {
  return std::max(Share(a.face, b.face, m, true), Share(a.band, b.band, m, false));
}

// One of each special tile, none touching another, so every one is free.
TestMap Specials() {
  TestMap m;
  m.tiles = SpecialTilesRow();
  return m;
}

class ColourVisionTest : public LevelFixture {
 protected:
  Shot Take(const Tile& tile) {
    engine->Step();
    auto shot = engine->graphics().Capture();
    const Platform::Vec2 p = Autoplayer::ScreenPoint(flow->Camera(), tile);
    const float ppu = Controller().PixelsPerUnit();
    // The face is 2.8 x 3.8 units about the tile's point; screenshots are top row first.
    const int cx = static_cast<int>(p.x), cy = shot->h - static_cast<int>(p.y);
    const int hw = static_cast<int>(ppu * 1.4f) - 2, hh = static_cast<int>(ppu * 1.9f) - 2;
    const int band = static_cast<int>(ppu * 0.3f);
    Shot s;
    Add(*shot, cx - hw, cy - hh, cx + hw, cy + hh, s.face);
    Add(*shot, cx - hw - 4 - band, cy - hh, cx - hw - 4, cy + hh, s.band);
    Add(*shot, cx - hw, cy - hh - 4 - band, cx + hw, cy - hh - 4, s.band);
    return s;
  }
};

TEST_F(ColourVisionTest, SpecialTilesAndTileStatesStayApartWithoutColour) {
  Start("colour_vision", {{1, {{1, Specials()}}}}, Platform::Backend::Headless);
  user.isTutorial1 = false;  // pack 1 map 1 keeps the map's kinds and blockers
  ASSERT_TRUE(StartLevel(1, 1));
  ASSERT_TRUE(Settle());
  std::vector<std::pair<std::string, Shot>> specials;
  for (int i = 0; i < Board().GetTiles().Count(); ++i) {
    Tile* t = Board().GetTiles()[i];
    TileAssetHolder::Of(*t)->ToggleBlockView(false);
  }
  for (int i = 0; i < Board().GetTiles().Count(); ++i) {
    Tile* t = Board().GetTiles()[i];
    if (i == 1 || i == 5) continue;  // the plain partners
    specials.emplace_back(t->Log(), Take(*t));
  }
  ASSERT_EQ(specials.size(), 10u);

  // The states of a plain tile: free, blocked (the free-tile display), selected, hinted.
  Tile* plain = At(0, 0, 0);
  ASSERT_NE(plain, nullptr);
  auto* view = TileAssetHolder::Of(*plain);
  std::vector<std::pair<std::string, Shot>> states;
  states.emplace_back("free", Take(*plain));
  view->ToggleBlockView(true);
  EXPECT_TRUE(view->IsBlockedLook());
  states.emplace_back("blocked", Take(*plain));
  view->ToggleBlockView(false);
  view->Select(ObjectiveType::None);
  states.emplace_back("selected", Take(*plain));
  view->Deselect(ObjectiveType::None);
  view->RotShake();
  EXPECT_TRUE(view->IsHintedLook());
  states.emplace_back("hinted", Take(*plain));

  for (const auto& d : Deficiencies) {
    for (const auto* group : {&specials, &states})
      for (std::size_t i = 0; i < group->size(); ++i)
        for (std::size_t j = i + 1; j < group->size(); ++j)
          EXPECT_GE(Apart((*group)[i].second, (*group)[j].second, d.m), 0.05f)
              << d.name << ": " << (*group)[i].first << " and " << (*group)[j].first;
  }
  // The brackets go with the shake.
  ASSERT_TRUE(RunUntil([&] { return !view->IsHintedLook(); }, 5));
}

}  // namespace
}  // namespace TestSupport
