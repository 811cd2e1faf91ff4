// The headless raster: texel runs sample the right texels, the world layer's front-to-back
// skipping gives exactly the picture of drawing every quad in turn, and a clipped redraw of
// detailed, scaled art equals a whole one.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/Camera.h"
#include "platform/EngineFixture.h"
#include "platform/SpriteRenderer.h"

using namespace Platform;

namespace {

struct Texel {
  Uint8 r, g, b, a;
};

SurfacePtr MakeSurface(int w, int h, const std::vector<Texel>& texels) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, texels.data() + static_cast<std::size_t>(y * w),
                static_cast<std::size_t>(w) * 4);
  return s;
}

// Rows of runs of random length (1 to 20) and kind: clear, opaque, or one partial alpha.
std::vector<Texel> RunTexels(std::mt19937& rng, int w, int h) {
  std::vector<Texel> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w;) {
      const int length = std::uniform_int_distribution<int>(1, 20)(rng);
      const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
      for (int i = 0; i < length && x < w; ++i, ++x) {
        const auto c = [&] { return static_cast<Uint8>(std::uniform_int_distribution<int>(0, 255)(rng)); };
        const Uint8 a = kind == 0   ? 0
                        : kind == 1 ? 255
                                    : static_cast<Uint8>(std::uniform_int_distribution<int>(1, 254)(rng));
        out.push_back({c(), c(), c(), a});
      }
    }
  return out;
}

// The screen pixel at (x, y), y counted up from the bottom row.
Texel PixelAt(SDL_Surface& s, int x, int yUp) {
  const auto* p = static_cast<const Uint8*>(s.pixels) + (s.h - 1 - yUp) * s.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Straight-alpha source over an opaque background, as floats.
Texel Over(Texel src, Texel bg) {
  const float a = static_cast<float>(src.a) / 255.f;
  const auto mix = [a](Uint8 s, Uint8 d) { return static_cast<Uint8>(std::lround(s * a + d * (1 - a))); };
  return {mix(src.r, bg.r), mix(src.g, bg.g), mix(src.b, bg.b), 255};
}

TEST(RasterTest, TexelRunsOfEveryKindSampleTheRightTexels) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 200, 40);
  std::mt19937 rng(7);
  constexpr int kW = 96, kH = 4;
  std::vector<Texel> texels = RunTexels(rng, kW, kH);
  // Pairs of equal columns and rows, so that at half size the sampled one of each pair (a pixel
  // centre on a texel edge) does not matter.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      texels[static_cast<std::size_t>(y * kW + x)] = texels[static_cast<std::size_t>((y & ~1) * kW + (x & ~1))];
  auto tex = engine->graphics().CreateTexture(*MakeSurface(kW, kH, texels));
  const Texel bg{20, 90, 200, 255};
  for (const float scale : {1.f, 2.f, 0.5f}) {
    SCOPED_TRACE(scale);
    Graphics& g = engine->graphics();
    g.BeginFrame(Color::Black());
    g.BeginWorld();
    g.Fill({0, 0, 200, 40}, Color{bg.r / 255.f, bg.g / 255.f, bg.b / 255.f, 1});
    const float x0 = 4, y0 = 4, w = kW * scale, h = kH * scale;
    const Vec2 corners[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    g.DrawQuad(tex.get(), corners, SDL_FRect{0, 0, kW, kH}, Color::White());
    g.EndWorld();
    SurfacePtr shot = g.Capture();
    int wrong = 0;
    for (int py = 0; py < static_cast<int>(h); ++py)
      for (int px = 0; px < static_cast<int>(w); ++px) {
        const int tx = static_cast<int>((static_cast<float>(px) + 0.5f) / scale);
        const int ty = kH - 1 - static_cast<int>((static_cast<float>(py) + 0.5f) / scale);  // texture rows run down
        const Texel want = Over(texels[static_cast<std::size_t>(ty * kW + tx)], bg);
        const Texel got = PixelAt(*shot, 4 + px, 4 + py);
        wrong += std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 || std::abs(got.b - want.b) > 2;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Random quads of every kind into the world layer (drawn by rows, hidden pixels skipped) and
// straight onto the screen (each quad drawn whole in turn): the pictures must be the same.
TEST(RasterTest, TheWorldLayerEqualsDrawingEachQuadInTurn) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 160, 120);
  std::mt19937 rng(11);
  constexpr int kW = 64, kH = 48;
  auto tex = engine->graphics().CreateTexture(*MakeSurface(kW, kH, RunTexels(rng, kW, kH)));
  const auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const auto chance = [&](float p) { return real(0, 1) < p; };

  for (int scene = 0; scene < 12; ++scene) {
    SCOPED_TRACE(scene);
    struct Quad {
      bool fill, textured;
      Vec2 corners[4];
      SDL_FRect uv;
      Color color;
      Rect rect;
    };
    std::vector<Quad> quads;
    for (int i = 0; i < 60; ++i) {
      Quad q{};
      q.fill = chance(0.08f);
      q.textured = !chance(0.1f);
      q.color =
          chance(0.6f) ? Color::White() : Color{real(0, 1), real(0, 1), real(0, 1), chance(0.5f) ? 1.f : real(0.1f, 1)};
      const float rx = std::floor(real(0, kW - 4)), ry = std::floor(real(0, kH - 4));
      q.uv = {rx, ry, std::floor(real(2, kW - rx)), std::floor(real(2, kH - ry))};
      if (chance(0.15f)) q.uv.x += 0.5f, q.uv.w -= 0.5f;  // a sliced image's fractional region
      const Vec2 c{real(-20, 180), real(-20, 140)};
      const float sx = q.uv.w * real(0.3f, 3.f) * (chance(0.1f) ? -1.f : 1.f), sy = q.uv.h * real(0.3f, 3.f);
      const float angle = chance(0.25f) ? real(0, 6.2832f) : 0;
      const Vec2 ex{std::cos(angle) * sx * 0.5f, std::sin(angle) * sx * 0.5f},
          ey{-std::sin(angle) * sy * 0.5f, std::cos(angle) * sy * 0.5f};
      q.corners[0] = c - ex - ey, q.corners[1] = c + ex - ey, q.corners[2] = c + ex + ey, q.corners[3] = c - ex + ey;
      q.rect = {real(-10, 150), real(-10, 110), real(1, 80), real(1, 80)};
      quads.push_back(q);
    }
    const Rect clip{real(0, 80), real(0, 60), real(20, 100), real(20, 80)};
    const bool clipped = scene % 3 == 2;
    const auto draw = [&](bool layer) {
      Graphics& g = engine->graphics();
      g.BeginFrame(Color::Black());
      if (layer) g.BeginWorld();
      g.Fill({0, 0, 160, 120}, Color::Hex(0x1d4d3aff));
      g.SetClip(clipped ? &clip : nullptr);
      for (const Quad& q : quads) {
        if (q.fill)
          g.Fill(q.rect, q.color);
        else
          g.DrawQuad(q.textured ? tex.get() : nullptr, q.corners, q.uv, q.color);
      }
      g.SetClip(nullptr);
      if (layer) g.EndWorld();
      return g.Capture();
    };
    SurfacePtr inTurn = draw(false), byRows = draw(true);
    EXPECT_TRUE(TestSupport::SamePixels(*inTurn, *byRows));
  }
}

// A flush as large as a whole board is drawn by two threads, each taking every other block of
// rows: the picture must still be that of drawing each quad in turn.
TEST(RasterTest, ALargeFlushDrawnByTwoThreadsEqualsDrawingEachQuadInTurn) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 540, 960);
  std::mt19937 rng(23);
  auto tex = engine->graphics().CreateTexture(*MakeSurface(96, 64, RunTexels(rng, 96, 64)));
  const auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  struct Quad {
    Vec2 corners[4];
    SDL_FRect uv;
    Color color;
  };
  std::vector<Quad> quads;
  for (int i = 0; i < 400; ++i) {
    Quad q{};
    q.uv = {std::floor(real(0, 48)), std::floor(real(0, 20)), 40, 44};
    q.color = i % 3 ? Color::White() : Color{0.6f, 0.6f, 0.65f, i % 2 ? 1.f : 0.7f};
    const Vec2 c{real(0, 540), real(0, 960)};
    const float angle = i % 9 == 0 ? real(0, 6.2832f) : 0, sx = real(50, 70), sy = real(70, 95);
    const Vec2 ex{std::cos(angle) * sx * 0.5f, std::sin(angle) * sx * 0.5f},
        ey{-std::sin(angle) * sy * 0.5f, std::cos(angle) * sy * 0.5f};
    q.corners[0] = c - ex - ey, q.corners[1] = c + ex - ey, q.corners[2] = c + ex + ey, q.corners[3] = c - ex + ey;
    quads.push_back(q);
  }
  const auto draw = [&](bool layer) {
    Graphics& g = engine->graphics();
    g.BeginFrame(Color::Black());
    if (layer) g.BeginWorld();
    g.Fill({0, 0, 540, 960}, Color::Hex(0x1d4d3aff));
    for (const Quad& q : quads) g.DrawQuad(tex.get(), q.corners, q.uv, q.color);
    if (layer) g.EndWorld();
    return g.Capture();
  };
  SurfacePtr inTurn = draw(false), byRows = draw(true);
  EXPECT_TRUE(TestSupport::SamePixels(*inTurn, *byRows));
}

// Detailed art, scaled by a camera that does not map texels to whole pixels, some of it turned:
// redrawing only the changed parts must give the picture of a whole redraw.
TEST(RasterTest, PartialRedrawsOfScaledArtMatchAFullRedraw) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 120, 160);
  GameObject& cam = engine->scene().CreateObject("camera");
  cam.transform().SetPosition({0.13f, -0.07f, -10});
  cam.AddComponent<Camera>(3.37f);
  std::mt19937 rng(5);
  auto tex = engine->graphics().CreateTexture(*MakeSurface(40, 56, RunTexels(rng, 40, 56)));
  std::vector<SpriteRenderer*> sprites;
  for (int i = 0; i < 24; ++i) {
    GameObject& o = engine->scene().CreateObject("tile");
    o.transform().SetPosition({static_cast<float>(i % 6) * 0.55f - 1.4f, static_cast<float>(i / 6) * 0.8f - 1.2f,
                               -0.1f * static_cast<float>(i)});
    if (i % 5 == 0) o.transform().SetLocalRotation(17.f * static_cast<float>(i));
    sprites.push_back(&o.AddComponent<SpriteRenderer>(Sprite::Whole(tex, 37.f)));
  }
  engine->Step();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    SpriteRenderer& s = *sprites[static_cast<std::size_t>(i * 5 % 24)];
    if (i % 2)
      s.transform().SetPosition(s.transform().Position() + Vec3{0.031f, -0.017f, 0});
    else
      s.SetColor({1, 0.8f, 0.7f, 0.6f + 0.05f * static_cast<float>(i)});
    EXPECT_LT(TestSupport::StepAndCompareWithFullRedraw(*engine), 120 * 160);
  }
}

}  // namespace

namespace {

// Regions of one atlas page drawn scaled, tinted and turned, as the board's tiles are.
Sprite Region(const std::shared_ptr<Texture>& page, int x, int y, int w, int h) {
  Sprite s = Sprite::Whole(page, 23.f);
  s.x = x, s.y = y, s.w = w, s.h = h;
  return s;
}

}  // namespace

// Tiles dropping into a board in waves, shaking and tinted where they land: the redrawn cells of
// every frame must give the picture of a whole redraw, and changes far apart must not be redrawn
// as one box over everything between them.
TEST(RasterTest, TilesFallingIntoABoardRedrawOnlyTheirCells) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 240, 240);
  GameObject& cam = engine->scene().CreateObject("camera");
  cam.transform().SetPosition({0.05f, 0.02f, -10});
  cam.AddComponent<Camera>(5.6f);
  std::mt19937 rng(17);
  auto page = engine->graphics().CreateTexture(*MakeSurface(96, 64, RunTexels(rng, 96, 64)));
  const Sprite looks[] = {Region(page, 0, 0, 30, 40), Region(page, 31, 3, 30, 40), Region(page, 62, 20, 34, 44)};
  struct Tile {
    Transform* t;
    SpriteRenderer* r;
    Vec3 place;
  };
  std::vector<Tile> tiles;
  for (int i = 0; i < 40; ++i) {
    const Vec3 place{static_cast<float>(i % 8) * 1.35f - 4.7f, static_cast<float>(i / 8) * 1.8f - 3.6f,
                     -0.01f * static_cast<float>(i)};
    GameObject& o = engine->scene().CreateObject("tile");
    o.transform().SetPosition(place + Vec3{0, 9, -2});
    auto& r = o.AddComponent<SpriteRenderer>(looks[i % 3]);
    tiles.push_back({&o.transform(), &r, place});
  }
  engine->Step();

  // Twelve tiles that do not touch land at once: a few cells each, not the board between them.
  for (std::size_t i = 0; i < tiles.size(); i += 2)
    if (i / 8 % 2 == 0) tiles[i].t->SetPosition(tiles[i].place);
  engine->Step();
  EXPECT_LT(engine->spriteBatch().LastRedrawnArea(), 0.5f * 240 * 240);

  for (int frame = 0; frame < 46; ++frame) {
    SCOPED_TRACE(frame);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      Tile& tile = tiles[i];
      const int start = static_cast<int>(i / 4) * 3;  // waves of four tiles, three frames apart
      const float k = std::clamp(static_cast<float>(frame - start) / 6.f, 0.f, 1.f);
      if (k <= 0) continue;
      Vec3 at = tile.place + Vec3{0, 9 * (1 - k), -2 * (1 - k)};
      if (k >= 1 && frame - start < 10) at.x += (frame % 2 ? 0.09f : -0.09f);  // the landing shake
      tile.t->SetPosition(at);
      tile.t->SetLocalRotation(i % 7 == 3 && k < 1 ? 8.f * k : 0.f);
      tile.r->SetColor(k >= 1 && i % 2 ? Color{0.6f, 0.6f, 0.65f, 1} : Color::White());
    }
    TestSupport::StepAndCompareWithFullRedraw(*engine);
  }
}

namespace {

// x * y / 255 rounded, and a byte of a channel in [0, 1]: the sums the raster's pictures are made of.
int MulByte(int x, int y) { return (x * y + 127) / 255; }
int ToByte(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Texels in runs of 1 to 70 of one kind, so rows hold long clear and opaque runs as well as short ones.
std::vector<Texel> LongRunTexels(std::mt19937& rng, int w, int h) {
  std::vector<Texel> out;
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w;) {
      const int length = pick(1, 70), kind = pick(0, 2);
      for (int i = 0; i < length && x < w; ++i, ++x) {
        const auto c = [&] { return static_cast<Uint8>(pick(0, 255)); };
        out.push_back({c(), c(), c(), static_cast<Uint8>(kind == 0 ? 0 : kind == 1 ? 255 : pick(1, 254))});
      }
    }
  return out;
}

}  // namespace

// Overlapping upright quads of every scale the board uses as whole texels (1, 2 and, on texel
// pairs, 1/2), tinted or not, drawn into the world layer, against a plain pixel by pixel painter:
// premultiplied texel times tint, source over destination, quad after quad.
TEST(RasterTest, TheWorldLayerEqualsAPixelByPixelPainter) {
  constexpr int kSw = 200, kSh = 150, kW = 140, kH = 40;
  auto engine = TestSupport::MakeEngine(Backend::Headless, kSw, kSh);
  std::mt19937 rng(29);
  std::vector<Texel> texels = LongRunTexels(rng, kW, kH);
  for (int y = 0; y < kH; ++y)  // pairs of equal texels, so half size samples either of a pair
    for (int x = 0; x < kW; ++x)
      texels[static_cast<std::size_t>(y * kW + x)] = texels[static_cast<std::size_t>((y & ~1) * kW + (x & ~1))];
  auto tex = engine->graphics().CreateTexture(*MakeSurface(kW, kH, texels));
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    struct Quad {
      int x, y, u, v, w, h;  // even texel regions at even positions
      float scale;
      Color tint;
    };
    std::vector<Quad> quads;
    for (int i = 0; i < 40; ++i) {
      Quad q{};
      q.u = 2 * pick(0, kW / 2 - 2), q.v = 2 * pick(0, kH / 2 - 2);
      q.w = frame % 2 && i % 4 == 0 ? kW - q.u : 2 * pick(1, (kW - q.u) / 2);  // some to the texture's edge
      q.h = 2 * pick(1, (kH - q.v) / 2);
      if (i % 5 == 0) q.u = 0, q.w = kW;  // whole rows of the texture
      const float scales[] = {1.f, 2.f, 0.5f};
      q.scale = scales[pick(0, 2)];
      q.x = 2 * pick(-10, kSw / 2), q.y = 2 * pick(-10, kSh / 2);
      const int tints = pick(0, 3);
      q.tint = tints == 0   ? Color::White()
               : tints == 1 ? Color{0.6f, 0.6f, 0.65f, 1}
               : tints == 2 ? Color{1, 1, 1, 0.55f}
                            : Color{0.9f, 0.3f, 0.5f, 0.8f};
      quads.push_back(q);
    }

    Graphics& g = engine->graphics();
    g.BeginFrame(Color::Black());
    g.BeginWorld();
    const Color ground = Color::Hex(0x1d4d3aff);
    g.Fill({0, 0, kSw, kSh}, ground);
    for (const Quad& q : quads) {
      const float x1 = static_cast<float>(q.x) + static_cast<float>(q.w) * q.scale,
                  y1 = static_cast<float>(q.y) + static_cast<float>(q.h) * q.scale;
      const Vec2 corners[4] = {{static_cast<float>(q.x), static_cast<float>(q.y)},
                               {x1, static_cast<float>(q.y)},
                               {x1, y1},
                               {static_cast<float>(q.x), y1}};
      g.DrawQuad(
          tex.get(), corners,
          SDL_FRect{static_cast<float>(q.u), static_cast<float>(q.v), static_cast<float>(q.w), static_cast<float>(q.h)},
          q.tint);
    }
    g.EndWorld();
    SurfacePtr shot = g.Capture();

    // The painter: premultiplied pixels, y up from the bottom row.
    std::vector<std::array<int, 4>> want(static_cast<std::size_t>(kSw * kSh),
                                         {ToByte(ground.r), ToByte(ground.g), ToByte(ground.b), 255});
    for (const Quad& q : quads) {
      const int ta = ToByte(q.tint.a);
      const int tint[3] = {MulByte(ToByte(q.tint.r), ta), MulByte(ToByte(q.tint.g), ta), MulByte(ToByte(q.tint.b), ta)};
      const int pw = static_cast<int>(static_cast<float>(q.w) * q.scale),
                ph = static_cast<int>(static_cast<float>(q.h) * q.scale);
      for (int py = 0; py < ph; ++py)
        for (int px = 0; px < pw; ++px) {
          const int sx = q.x + px, sy = q.y + py;
          if (sx < 0 || sy < 0 || sx >= kSw || sy >= kSh) continue;
          const int tx = q.u + static_cast<int>((static_cast<float>(px) + 0.5f) / q.scale);
          const int ty = q.v + q.h - 1 - static_cast<int>((static_cast<float>(py) + 0.5f) / q.scale);
          const Texel& t = texels[static_cast<std::size_t>(ty * kW + tx)];
          const int a = MulByte(t.a, ta);
          const int src[3] = {MulByte(MulByte(t.r, t.a), tint[0]), MulByte(MulByte(t.g, t.a), tint[1]),
                              MulByte(MulByte(t.b, t.a), tint[2])};
          auto& d = want[static_cast<std::size_t>(sy * kSw + sx)];
          for (int c = 0; c < 3; ++c)
            d[static_cast<std::size_t>(c)] = src[c] + MulByte(d[static_cast<std::size_t>(c)], 255 - a);
        }
    }
    int wrong = 0;
    for (int y = 0; y < kSh; ++y)
      for (int x = 0; x < kSw; ++x) {
        const Texel got = PixelAt(*shot, x, y);
        const auto& w = want[static_cast<std::size_t>(y * kSw + x)];
        wrong += got.r != w[0] || got.g != w[1] || got.b != w[2] || got.a != 255;
      }
    EXPECT_EQ(wrong, 0);
  }
}
