/*
 * Checks the generated tile sets: their config lists, atlas layout, legibility at each level, and
 * how far pictures and sets differ from one another. Set() loads a set's files once and the tests
 * share the result. Most picture tests take names from the config through Names(), draw each
 * sprite with its pivot at the centre of a common canvas, and then count or sample pixels. The
 * EverySet tests run once per set number, while the plain TileSets tests look across sets or at
 * one particular set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "assetgen/GeneratedAssets.h"

namespace {

using AssetGen::Image;
using AssetGen::LevelCount;
using TestSupport::TileSetFiles;

// Loading decodes every page, so each set is kept for the rest of the run. The returned reference
// stays valid as the cache grows, because the map holds pointers. If loading throws, the slot
// stays null and the next call tries again.
const TileSetFiles& Set(int id) {
  static std::map<int, std::unique_ptr<TileSetFiles>> cache;
  auto& slot = cache[id];
  if (!slot) slot = std::make_unique<TileSetFiles>(id);
  return *slot;
}

// A path without a sprite in this set becomes an empty name instead of being dropped, so positions
// in the result match those in the config list.
std::vector<std::string> Names(const TileSetFiles& set, const char* field) {
  std::vector<std::string> names;
  for (const auto& p : set.config.at(field)) names.push_back(set.SpriteName(p.get<std::string>()));
  return names;
}

// A canvas at a level large enough for any tile picture placed by its pivot (the body's
// region is the largest).
std::pair<int, int> CanvasSize(const TileSetFiles& set, int level) {
  const auto& body = set.atlas.at("sprites").at("body");
  const int div = AssetGen::LevelDivisors[level];
  // A pivot inside its region is never further from an edge than the region's full size, so twice
  // the body leaves room on each side whatever the pivot. A 160 by 220 body at divisor 4 gives 82
  // by 112, with one spare pixel per side.
  return {2 * body.at("w").get<int>() / div + 2, 2 * body.at("h").get<int>() / div + 2};
}

// The pixels of a tile body at a level: the measure of how much a picture shows.
int TileArea(const TileSetFiles& set, int level) {
  const auto& body = set.atlas.at("sprites").at("body");
  const int div = AssetGen::LevelDivisors[level];
  return body.at("w").get<int>() / div * (body.at("h").get<int>() / div);
}

// Pixels where two pictures differ by more than `threshold`, summed over the four channels.
int DistinctPixels(const Image& a, const Image& b, float threshold) {
  int count = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const auto& p = a.At(x, y);
      const auto& q = b.At(x, y);
      // The sum ranges from 0 to 4. Colours are premultiplied, so opaque black against nothing
      // differs by 1 (alpha alone) and opaque white against nothing by 4. Both images must have
      // the same size, since `b` is read at the coordinates of `a`.
      const float d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
      if (d > threshold) ++count;
    }
  }
  return count;
}

class EverySet : public ::testing::TestWithParam<int> {};

TEST(TileSets, AtLeastFourAreGenerated) { EXPECT_GE(TestSupport::TileSetIds().size(), 4u); }

TEST_P(EverySet, PictureListsHaveTheLengthsTheGameNumbersKindsBy) {
  const TileSetFiles& set = Set(GetParam());
  // The keys must be spelled exactly as in the config, objectiveTleSprites included, because at()
  // throws on a key that is absent.
  const std::pair<const char*, size_t> lists[] = {{"normalTileSprites", 34},
                                                  {"groupTile1Sprites", 4},
                                                  {"groupTile2Sprites", 4},
                                                  {"objectiveTleSprites", 9},
                                                  {"blockerTileSprites", 5},
                                                  {"normalBlockerTileSprites", 4},
                                                  {"upgradedBlockerTileSprites", 4},
                                                  {"powerupTileSprites", 4},
                                                  {"fenceSprites", 4},
                                                  {"fenceOpenSprites", 4}};
  for (const auto& [field, length] : lists) EXPECT_EQ(set.config.at(field).size(), length) << field;
  for (const char* colour : {"selectedColor", "blockedColor", "normalColor"}) {
    for (const char* c : {"r", "g", "b", "a"}) {
      const float v = set.config.at(colour).at(c);
      EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << colour << "." << c;
    }
  }
  EXPECT_EQ(set.config.at("normalColor").at("r"), 1.0f);
}

TEST_P(EverySet, EveryListedPictureIsInTheSetsAtlas) {
  const TileSetFiles& set = Set(GetParam());
  int pictures = 0;
  for (const auto& [field, value] : set.config.items()) {
    // These fields hold strings that are not sprite paths, and the objects are colours. A new
    // config field that is not a picture has to be excluded here too, or it is looked up as a
    // sprite.
    if (field == "name" || field == "atlas" || field == "background" || value.is_object()) continue;
    // Wraps a single path in an array so that lone pictures and lists go through the same loop.
    const auto paths = value.is_array() ? value : nlohmann::json::array({value});
    for (const auto& p : paths) {
      EXPECT_FALSE(set.SpriteName(p.get<std::string>()).empty()) << field << ": " << p;
      ++pictures;
    }
  }
  // The floor of 71 keeps the loop above from passing merely because it found little to check.
  EXPECT_GE(pictures, 34 + 4 + 4 + 9 + 5 + 4 + 4 + 4 + 3);
  EXPECT_EQ(set.config.at("atlas"), "Tilesets/" + std::to_string(set.id) + "/atlas");
}

TEST_P(EverySet, AtlasRegionsAreAlignedInsideTheirPagesAndApart) {
  const TileSetFiles& set = Set(GetParam());
  const int width = set.pages[0].Width(), height = set.pages[0].Height();
  for (int level = 1; level < LevelCount; ++level) {
    EXPECT_EQ(set.pages[level].Width() * AssetGen::LevelDivisors[level], width);
    EXPECT_EQ(set.pages[level].Height() * AssetGen::LevelDivisors[level], height);
  }
  std::vector<AssetGen::Bounds> regions;
  for (const auto& [name, s] : set.atlas.at("sprites").items()) {
    const AssetGen::Bounds r{s.at("x"), s.at("y"), s.at("x").get<int>() + s.at("w").get<int>(),
                             s.at("y").get<int>() + s.at("h").get<int>()};
    // Multiples of 4 keep the edges on whole pixels when they are divided for the smaller levels:
    // x 12 and width 20 become 3 to 8 at divisor 4. Otherwise the integer division in the crops
    // would cut into a sprite or its neighbour.
    EXPECT_TRUE(r.x0 % 4 == 0 && r.y0 % 4 == 0 && r.Width() % 4 == 0 && r.Height() % 4 == 0) << name;
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height && !r.Empty()) << name;
    for (const AssetGen::Bounds& o : regions) {
      // Right and bottom edges are exclusive, so regions that only touch, such as 0 to 8 and 8 to
      // 16, pass. Comparing with the regions already seen covers each pair once.
      EXPECT_FALSE(r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1) << name << " overlaps another sprite";
    }
    regions.push_back(r);
  }
}

TEST_P(EverySet, EveryPictureIsVisibleAtEveryLevel) {
  const TileSetFiles& set = Set(GetParam());
  for (const auto& [name, s] : set.atlas.at("sprites").items()) {
    for (int level = 0; level < LevelCount; ++level) {
      const int div = AssetGen::LevelDivisors[level];
      const AssetGen::Bounds r{s.at("x").get<int>() / div, s.at("y").get<int>() / div,
                               (s.at("x").get<int>() + s.at("w").get<int>()) / div,
                               (s.at("y").get<int>() + s.at("h").get<int>()) / div};
      const Image part = AssetGen::Crop(set.pages[level], r);
      int seen = 0;
      for (int y = 0; y < part.Height(); ++y) {
        for (int x = 0; x < part.Width(); ++x) seen += part.At(x, y).a > 0.1f;
      }
      // At least a tenth of the region must show: 220 pixels for a region of 40 by 55.
      EXPECT_GE(seen, part.Width() * part.Height() / 10) << name << " at level " << level;
    }
  }
}

TEST_P(EverySet, WholeTilePicturesCoverTheTileCentre) {
  const TileSetFiles& set = Set(GetParam());
  std::vector<std::string> whole = Names(set, "objectiveTleSprites");
  for (const char* field : {"powerupTileSprites", "fenceSprites", "fenceOpenSprites"}) {
    for (const std::string& n : Names(set, field)) whole.push_back(n);
  }
  for (const char* field : {"tileBody", "blankTile"}) whole.push_back(set.SpriteName(set.config.at(field)));
  // Only places 0 and 4 of this list are held to the rule, so its order matters here.
  whole.push_back(Names(set, "blockerTileSprites")[0]);  // the hidden cover
  whole.push_back(Names(set, "blockerTileSprites")[4]);  // the flip back
  for (const std::string& name : whole) {
    for (int level = 0; level < LevelCount; ++level) {
      const auto [w, h] = CanvasSize(set, level);
      const Image img = set.OnCanvas(name, level, w, h);
      // OnCanvas puts the pivot at the canvas centre, so this pixel is the one that lands on the
      // tile's centre in play.
      EXPECT_GT(img.At(w / 2, h / 2).a, 0.99f) << name << " at level " << level;
    }
  }
}

TEST_P(EverySet, FacesCarryInkOverALightWash) {
  const TileSetFiles& set = Set(GetParam());
  std::vector<std::string> faces = Names(set, "normalTileSprites");
  for (const char* g : {"groupTile1Sprites", "groupTile2Sprites"}) {
    for (const std::string& n : Names(set, g)) faces.push_back(n);
  }
  for (const std::string& name : faces) {
    const auto [w, h] = CanvasSize(set, 2);
    const Image img = set.OnCanvas(name, 2, w, h);
    int ink = 0, wash = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float a = img.At(x, y).a;
        // Alpha tells the two layers apart. Values from 0.4 to 0.8, such as softened stroke edges,
        // count as neither. For a body of 40 by 55 pixels the limits below come to 110 pixels of
        // ink and 366 of wash.
        ink += a > 0.8f;
        wash += a > 0.2f && a < 0.4f;
      }
    }
    // Enough ink to read at the smallest level, and the wash (so the tint colours the face)
    // still showing around it.
    EXPECT_GE(ink, TileArea(set, 2) / 20) << name;
    EXPECT_GE(wash, TileArea(set, 2) / 6) << name;
  }
}

TEST_P(EverySet, KindsAnimalsAndPowerupsLookDifferentAtTheSmallestLevel) {
  const TileSetFiles& set = Set(GetParam());
  const int level = LevelCount - 1;
  const auto [w, h] = CanvasSize(set, level);
  std::vector<std::pair<std::string, Image>> pictures;
  for (const char* field : {"normalTileSprites", "groupTile1Sprites", "groupTile2Sprites", "objectiveTleSprites",
                            "powerupTileSprites", "blockerTileSprites"}) {
    for (const std::string& n : Names(set, field)) pictures.push_back({n, set.OnCanvas(n, level, w, h)});
  }
  // No pair can differ in more pixels than the canvas has, so this is a starting value that any
  // real difference can undercut.
  int least = w * h;
  std::string pair;
  for (size_t i = 0; i < pictures.size(); ++i) {
    // With the list lengths checked above there are 60 pictures, which makes 1770 pairs.
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const int d = DistinctPixels(pictures[i].second, pictures[j].second, 0.5f);
      if (d < least) least = d, pair = pictures[i].first + " / " + pictures[j].first;
    }
  }
  // About 100 of some 2800 pixels separate the closest pair (two bamboo counts).
  EXPECT_GE(least, 40) << "too alike: " << pair;
}

// The numbers are fixed rather than read from disk, so a set that is missing fails when its files
// are opened instead of being skipped. A further set must be added here to be tested.
INSTANTIATE_TEST_SUITE_P(Generated, EverySet, ::testing::Values(0, 1, 2, 3, 4));

TEST(TileSets, EachSetHasItsOwnMaterialAndSkin) {
  const auto ids = TestSupport::TileSetIds();
  ASSERT_GE(ids.size(), 2u);
  // One canvas size, taken from set 0, serves all the sets, because the pixel comparison needs
  // images of equal size.
  const auto [w, h] = CanvasSize(Set(0), 0);
  for (size_t i = 0; i < ids.size(); ++i) {
    for (size_t j = i + 1; j < ids.size(); ++j) {
      const int d = DistinctPixels(Set(ids[i]).OnCanvas("body", 0, w, h), Set(ids[j]).OnCanvas("body", 0, w, h), 0.25f);
      EXPECT_GE(d, TileArea(Set(0), 0) / 10) << "sets " << i << " and " << j << " have near-identical tiles";
    }
  }
  for (int id : ids) {
    const Image bg = AssetGen::ReadPng(TestSupport::Root() / "Skins" / ("Bg" + std::to_string(id) + ".png"));
    EXPECT_EQ(bg.Width(), 720);
    EXPECT_EQ(bg.Height(), 1280);
    // Samples a grid of 35 rows by 25 columns, 875 points, and stops at the first one that is not
    // opaque.
    for (int y = 0; y < bg.Height(); y += 37) {
      for (int x = 0; x < bg.Width(); x += 29) ASSERT_GT(bg.At(x, y).a, 0.99f) << "background " << id << " has holes";
    }
    const Image glow = AssetGen::ReadPng(TestSupport::Root() / "Skins" / ("Glow" + std::to_string(id) + ".png"));
    EXPECT_FALSE(AssetGen::AlphaBounds(glow, 0.3f).Empty()) << "glow " << id;
  }
}

// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21).
float Luminance(float r, float g, float b) {
  // Undoes the sRGB curve, which is linear near black and a power above that: 0.5 becomes about
  // 0.214. The weights below add up to 1, so white has luminance 1.
  const auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}
// The order of the arguments does not matter. The 0.05 keeps the divisor above zero, and white
// against black gives 1.05 / 0.05 = 21.
float Contrast(float l1, float l2) { return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f); }

TEST(TileSets, TheHighContrastSetKeepsFacesTableAndBlockedTilesFarApart) {
  constexpr int HighContrast = 4;
  // Set numbers are counted up without gaps, so more than 4 of them means that set 4 exists.
  ASSERT_GT(TestSupport::TileSetIds().size(), std::size_t{HighContrast});
  const auto& set = Set(HighContrast);
  const auto [w, h] = CanvasSize(set, 0);
  // Copies the pixel, because the canvas is a temporary that is gone after this statement.
  const auto face = set.OnCanvas("body", 0, w, h).At(w / 2, h / 2);
  const Image bg = AssetGen::ReadPng(TestSupport::Root() / "Skins" / ("Bg" + std::to_string(HighContrast) + ".png"));
  const auto table = bg.At(bg.Width() / 2, bg.Height() / 2);
  const float lFace = Luminance(face.r, face.g, face.b);
  EXPECT_GE(Contrast(lFace, Luminance(table.r, table.g, table.b)), 7.0f) << "faces against the table";
  const auto& tint = set.config.at("blockedColor");
  // The tint multiplies the stored sRGB values before they are converted to luminance. A white
  // face under a tint of 0.5 drops to 0.214, a contrast of 1.05 / 0.264, or about 4, which passes
  // the limit of 3.
  const float lBlocked = Luminance(face.r * tint.at("r").get<float>(), face.g * tint.at("g").get<float>(),
                                   face.b * tint.at("b").get<float>());
  EXPECT_GE(Contrast(lFace, lBlocked), 3.0f) << "a blocked face against a free one";
}

}  // namespace
