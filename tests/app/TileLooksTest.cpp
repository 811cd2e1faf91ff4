// A tile's body, face and overlays drawn as one picture made ahead must look as the layers drawn
// one over another, in every state a tile shows, at the game's own framing of two window shapes.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/LevelFixture.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TileLooks.h"
#include "gameplay/TileSprites.h"
#include "platform/EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/PixelSpans.h"
#include "platform/SpriteBatch.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"

namespace TestSupport {
namespace {

// Every special tile on layer 0, and plain tiles on layers 0 and 1, some half over them.
TestMap Looks() {
  TestMap m;
  m.tiles = SpecialTilesRow();
  const std::vector<TileData> more = {
      Rec(0, 12, 0, 6), Rec(4, 12, 0, 6), Rec(8, 12, 0, 7), Rec(12, 12, 0, 7),
      Rec(1, 1, 1, 8),  Rec(9, 5, 1, 8),  Rec(13, 5, 1, 9), Rec(5, 9, 1, 9),
  };
  m.tiles.insert(m.tiles.end(), more.begin(), more.end());
  return m;
}

struct Difference {
  int pixels = 0, worst = 0;
  int far = 0;  // pixels off by more than one
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
  Difference d;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w * 4; x += 4) {
      const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch + x;
      const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch + x;
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(pa[c] - pb[c]));
      if (worst == 0) continue;
      ++d.pixels;
      d.far += worst > 1;
      d.worst = std::max(d.worst, worst);
    }
  return d;
}

class TileLooksTest : public LevelFixture {
 protected:
  void TearDown() override {
    TileLooks::Enabled = true;
    LevelFixture::TearDown();
  }
  std::vector<TileAssetHolder*> Views() {
    std::vector<TileAssetHolder*> views;
    for (int i = 0; i < Board().GetTiles().Count(); ++i) views.push_back(TileAssetHolder::Of(*Board().GetTiles()[i]));
    return views;
  }
  // The board drawn whole, nothing moving on.
  Platform::SurfacePtr Capture() {
    engine->spriteBatch().Invalidate();
    engine->Step(0);
    return engine->graphics().Capture();
  }
  int Stacked() {
    int shown = 0;
    for (TileAssetHolder* v : Views()) shown += v->lookRenderer->gameObject().ActiveSelf();
    return shown;
  }
  // The board as the tiles' own changes left it, against every tile drawn layer by layer; then
  // stacked again. Blending the layers ahead rounds in another order where a body's edge is
  // see-through under a face or an overlay: a step or two of 255 there, nowhere else.
  Difference AgainstLayers(int width, int height) {
    const Platform::SurfacePtr stacked = Capture();
    TileLooks::Enabled = false;
    for (TileAssetHolder* v : Views()) v->UpdateLook();
    EXPECT_EQ(Stacked(), 0);
    const Platform::SurfacePtr layered = Capture();
    EXPECT_EQ(Compare(*layered, *Capture()).pixels, 0) << "the board is not still";
    TileLooks::Enabled = true;
    for (TileAssetHolder* v : Views()) v->UpdateLook();
    const Difference d = Compare(*layered, *stacked);
    EXPECT_LT(d.pixels, width * height / 500) << d.pixels;
    return d;
  }
  void Check(int width, int height) {
    Start("tile_looks", {{1, {{1, Looks()}}}}, Platform::Backend::Headless, width, height);
    user.isTutorial1 = false;  // pack 1 map 1 keeps the map's kinds and blockers
    ASSERT_TRUE(StartLevel(1, 1));
    ASSERT_TRUE(Settle());
    // Every state a tile's look takes: blocked (the free-tile display), selected, the level
    // creator's reference look, face down, turned into a power-up.
    if (!Board().CanSeeFreeTile) Manager().DisplayFreeTile(false);
    ASSERT_TRUE(Board().CanSeeFreeTile);
    TileAssetHolder::Of(*At(4, 0, 0))->Select(ObjectiveType::None);
    TileAssetHolder::Of(*At(4, 4, 0))->ShowAsRef(true);
    TileAssetHolder::Of(*At(4, 12, 0))->Flip(false, false);
    TileAssetHolder::Of(*At(8, 12, 0))->ConvertTo(PowerupType::Time);
    engine->StepFrames(60);  // until the board is still
    // All but the two animals and the map's power-up, each one picture (and free, so unhatched).
    EXPECT_EQ(Stacked(), static_cast<int>(Views().size()) - 3);
    EXPECT_LE(AgainstLayers(width, height).worst, 2);

    // Faces hidden by the pause and shown again, a face put back, a wrap's side gone.
    TileAssetHolder::Of(*At(0, 12, 0))->TogglePause(false, false);
    TileAssetHolder::Of(*At(0, 8, 0))->Unwrap(BlockerType::NormalWrap, Direction::Left, false);
    TileAssetHolder::Of(*At(0, 4, 0))->ToggleView(false);
    EXPECT_LE(AgainstLayers(width, height).worst, 2);
    TileAssetHolder::Of(*At(0, 12, 0))->TogglePause(true, false);
    TileAssetHolder::Of(*At(0, 4, 0))->ToggleView(true);
    TileAssetHolder::Of(*At(4, 0, 0))->DeleteFace(7);
    EXPECT_LE(AgainstLayers(width, height).worst, 2);

    // A turned tile samples each layer through its own turned quad, so where a pixel's centre
    // falls on the edge between two texels the face may take the other one: a few pixels.
    Platform::Transform& turning = TileAssetHolder::Of(*At(12, 12, 0))->Root();
    turning.SetLocalRotation(12);
    EXPECT_LT(AgainstLayers(width, height).far, 40) << "of a tile some 5000 pixels large";
    turning.SetLocalRotation(0);

    // Drawn from the full-size level, shrunk (as the level creator's board may be).
    ASSERT_TRUE(TileSprites::RefreshData(TileSprites::CurrentSet(), 0));
    Board().UpdateSkin(TileSprites::CurrentSet());
    EXPECT_EQ(TileSprites::CurrentDivisor(), 1);
    EXPECT_LE(AgainstLayers(width, height).worst, 2);

    // A fading tile is drawn layer by layer, as it fades: its renderers' colours are what fades.
    TileAssetHolder::Of(*At(0, 0, 0))->Fadeout(1);
    engine->StepFrames(20);
    EXPECT_LE(AgainstLayers(width, height).worst, 2);
  }
};

// An 8 x 4 page: a 4 x 4 opaque body at its left, a 2 x 2 see-through face beside it.
std::vector<std::uint32_t> Page() {
  std::vector<std::uint32_t> px(32, 0xff2040c0u);
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 6; ++x) px[static_cast<std::size_t>(y * 8 + x)] = 0x80602010u;
  return px;
}

Platform::Sprite Region(std::shared_ptr<Platform::Texture> page, int x, int w, float pivotX = 0.5f) {
  Platform::Sprite s;
  s.texture = std::move(page);
  s.x = x, s.w = w, s.h = w;
  s.pivot = {pivotX, 0.5f};
  s.pixelsPerUnit = 4;
  return s;
}

TEST(TileLooks, AStackOnAPageStillDecodingGetsItsPictureWithThePageAndIsDrawnAgain) {
  auto engine = MakeEngine(Platform::Backend::Headless, 32, 32);
  auto page = engine->graphics().CreateTexture(8, 4, {}, {});  // standing in while it decodes
  const Platform::Sprite body = Region(page, 0, 4), face = Region(page, 4, 2);
  const TileLooks::Layer layers[] = {{&body, Platform::Color::White()}, {&face, Platform::Color::White()}};
  const Platform::Sprite look = TileLooks::Get(layers);
  ASSERT_TRUE(look.Valid());
  EXPECT_EQ(look.texture->Pixels(), nullptr);  // drawn as nothing, as the page is
  const std::uint64_t before = look.texture->Id();
  auto decoded = engine->graphics().CreateTexture(8, 4, Page(), {});
  page->Adopt(*decoded);
  ASSERT_NE(look.texture->Pixels(), nullptr);
  EXPECT_NE(look.texture->Id(), before) << "a retained frame draws the tile again";
  // The face sits on the body's middle four texels, blended over them.
  const std::uint32_t* px = look.texture->Pixels();
  EXPECT_EQ(px[0], 0xff2040c0u);
  EXPECT_EQ(px[5], Platform::Pixels::Over(0x80602010u, 0xff2040c0u));
  EXPECT_EQ(px[15], 0xff2040c0u);
  TileLooks::Clear();
}

TEST(TileLooks, StacksThatAreNotOnePictureAreLeftToTheLayers) {
  auto engine = MakeEngine(Platform::Backend::Headless, 32, 32);
  auto page = engine->graphics().CreateTexture(8, 4, Page(), {});
  const Platform::Sprite body = Region(page, 0, 4);
  struct Case {
    const char* what;
    Platform::Sprite face;
    Platform::Color color;
  };
  const Case cases[] = {
      {"between texels", Region(page, 4, 2, 0.25f), Platform::Color::White()},
      {"outside the body", Region(page, 4, 2, 2.5f), Platform::Color::White()},
      {"see-through by its tint", Region(page, 4, 2), {1, 1, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    const TileLooks::Layer layers[] = {{&body, Platform::Color::White()}, {&c.face, c.color}};
    EXPECT_FALSE(TileLooks::Get(layers).Valid()) << c.what;
  }
  const Platform::Sprite face = Region(page, 4, 2);
  const TileLooks::Layer tinted[] = {{&body, {0.5f, 0.5f, 0.5f, 1}}, {&face, {0.5f, 0.5f, 0.5f, 1}}};
  EXPECT_TRUE(TileLooks::Get(tinted).Valid()) << "an opaque tint is blended in";
  TileLooks::Clear();
}

TEST_F(TileLooksTest, StackedPicturesDrawWhatTheLayersDrawOnATallWindow) { Check(540, 960); }

TEST_F(TileLooksTest, StackedPicturesDrawWhatTheLayersDrawOnAWideWindow) { Check(1280, 800); }

}  // namespace
}  // namespace TestSupport
