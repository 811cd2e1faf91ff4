#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

using namespace Platform;

namespace {

struct Rgba {
  int r, g, b, a = 255;
};

// A w x h texture of one colour made by code.
std::shared_ptr<Texture> Solid(Engine& e, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  return e.graphics().CreateTexture(*s);
}

// The pixel at (x, y) with y counted up from the bottom row.
Rgba PixelAt(SDL_Surface& s, int x, int yUp) {
  const auto* p = static_cast<const Uint8*>(s.pixels) + (s.h - 1 - yUp) * s.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

void ExpectColor(SDL_Surface& s, int x, int y, Rgba want, int tolerance = 3) {
  const Rgba got = PixelAt(s, x, y);
  EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

// 64 x 64 pixels showing 2 x 2 world units: 32 pixels per unit, the origin at the centre.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = TestSupport::MakeEngine(Backend::Headless, 64, 64);
    GameObject& cam = engine->scene().CreateObject("camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>(1.f).SetBackgroundColor(Color::Hex(0x0000ffff));
  }
  SpriteRenderer& Square(const char* name, std::shared_ptr<Texture> tex, Vec3 pos, int order = 0) {
    GameObject& o = engine->scene().CreateObject(name);
    o.transform().SetPosition(pos);
    return o.AddComponent<SpriteRenderer>(Sprite::Whole(std::move(tex), 8), order);  // 8 px: one unit
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(RenderTest, SpritesLandWhereTheCameraPutsThemNearerOnTop) {
  SpriteRenderer& red = Square("red", Solid(*engine, 8, 8, 255, 0, 0), {0, 0, 0});
  SpriteRenderer& green = Square("green", Solid(*engine, 8, 8, 0, 255, 0), {0.5f, 0.5f, -1});  // nearer
  engine->Step();
  SurfacePtr shot = engine->graphics().Capture();
  ASSERT_TRUE(shot);
  ExpectColor(*shot, 2, 2, {0, 0, 255});    // background
  ExpectColor(*shot, 20, 20, {255, 0, 0});  // red only
  ExpectColor(*shot, 40, 40, {0, 255, 0});  // overlap: the nearer green wins
  ExpectColor(*shot, 56, 56, {0, 255, 0});  // green only
  EXPECT_EQ(engine->spriteBatch().LastOrder(), (std::vector<const SpriteRenderer*>{&red, &green}));

  // Drawing order beats depth; tint and alpha blend over what lies below.
  red.SetSortingOrder(10);
  green.SetColor({1, 1, 1, 0.5f});
  engine->Step();
  shot = engine->graphics().Capture();
  ExpectColor(*shot, 40, 40, {255, 0, 0});
  ExpectColor(*shot, 56, 56, {0, 128, 127}, 4);
  EXPECT_EQ(engine->spriteBatch().LastOrder(), (std::vector<const SpriteRenderer*>{&green, &red}));

  // Rotated a quarter turn about its centre, a 2:1 sprite covers the other axis.
  red.gameObject().SetActive(false);
  green.SetColor(Color::White());
  green.transform().SetPosition({0, 0, 0});
  green.transform().SetLocalScale({1.5f, 0.25f, 1});
  green.transform().SetLocalRotation(90);
  engine->Step();
  shot = engine->graphics().Capture();
  ExpectColor(*shot, 32, 55, {0, 255, 0});
  ExpectColor(*shot, 50, 32, {0, 0, 255});
}

TEST_F(RenderTest, TheUiDrawsOverTheWorldAndScreenshotsRoundTrip) {
  Square("red", Solid(*engine, 8, 8, 255, 0, 0), {0, 0, 0});
  GameObject& canvas = engine->scene().CreateObject("canvas");
  canvas.AddComponent<Canvas>(Vec2{64, 64});
  GameObject& bar = CreateUiObject(canvas, "bar");
  auto* rect = bar.GetComponent<RectTransform>();
  rect->SetAnchors({0, 0}, {1, 0});
  rect->SetPivot({0.5f, 0});
  rect->SetSizeDelta({0, 16});  // a full-width bar along the bottom, 16 pixels tall
  bar.AddComponent<Image>(Color::Hex(0xffff00ff));
  GameObject& label = CreateUiObject(canvas, "label");
  label.GetComponent<RectTransform>()->Stretch(0, 40, 0, 0);
  label.AddComponent<Text>("W", 20.f, Color::White());
  engine->Step();
  SurfacePtr shot = engine->graphics().Capture();
  ExpectColor(*shot, 32, 8, {255, 255, 0});
  ExpectColor(*shot, 32, 24, {255, 0, 0});
  // The glyph left some white-ish pixels in the top band.
  int lit = 0;
  for (int y = 40; y < 64; ++y)
    for (int x = 0; x < 64; ++x) lit += PixelAt(*shot, x, y).r > 200;
  EXPECT_GT(lit, 10);

  const TestSupport::TempFolder scratch;
  const auto path = scratch.path() / "shot.png";
  ASSERT_TRUE(engine->SaveScreenshot(path.string()));
  SurfacePtr loaded(IMG_Load(path.string().c_str()));
  ASSERT_TRUE(loaded);
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_EQ(rgba->w, 64);
  ExpectColor(*rgba, 32, 8, {255, 255, 0});
  ExpectColor(*rgba, 32, 24, {255, 0, 0});

  // Saved as every file is: never over something that is not a file (a stand-in for /dev/null,
  // made only where device nodes may be made).
  const auto device = scratch.path() / "device";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_FALSE(engine->SaveScreenshot(device.string()));
    EXPECT_TRUE(std::filesystem::is_character_file(device));
    std::filesystem::remove(device);
  }
}

// Each line of a text of two lines, wrapped or broken, stands where the alignment's column says:
// the short second line at the left edge, in the middle or at the right edge of the text's box.
TEST(TextLinesTest, EachLineIsPlacedAsTheAlignmentSays) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 400, 160);
  GameObject& canvas = engine->scene().CreateObject("canvas");
  canvas.AddComponent<Canvas>(Vec2{400, 160});
  GameObject& label = CreateUiObject(canvas, "label");
  label.GetComponent<RectTransform>()->Stretch(20, 0, 20, 0);  // the box: x from 20 to 380
  Text& text = label.AddComponent<Text>("", 40.f, Color::White());
  struct Case {
    TextAlign align;
    bool wrap;
    std::string text;
  };
  const Case cases[] = {
      {TextAlign::TopLeft, true, "Many words on a line that wraps"},
      {TextAlign::Top, false, "A wider first line\nab"},
      {TextAlign::Top, true, "Many words on a line that wraps"},
      {TextAlign::TopRight, true, "Many words on a line that wraps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text.SetText(c.text);
    text.SetAlign(c.align);
    text.SetWrap(c.wrap);
    engine->Step();
    SurfacePtr shot = engine->graphics().Capture();
    ASSERT_TRUE(shot);
    // The second line of 40-pixel glyphs lies 50 to 95 pixels below the top.
    int x0 = shot->w, x1 = -1;
    for (int y = 160 - 95; y < 160 - 50; ++y)
      for (int x = 0; x < shot->w; ++x)
        if (PixelAt(*shot, x, y).r > 128) x0 = std::min(x0, x), x1 = std::max(x1, x);
    ASSERT_LT(x1 - x0, 300) << "the second line is short";
    const int column = static_cast<int>(c.align) % 3;
    if (column == 0) {
      EXPECT_NEAR(x0, 22, 4);
    } else if (column == 1) {
      EXPECT_NEAR((x0 + x1) / 2.f, 200, 6);
    } else {
      EXPECT_NEAR(x1, 377, 4);
    }
  }
}

// A 3 x 3 picture with one-pixel borders, sliced: corners keep their size, the centre stretches.
TEST_F(RenderTest, SlicedImagesKeepTheirBorders) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const bool corner = x != 1 && y != 1, centre = x == 1 && y == 1;
      const SDL_Rect px{x, y, 1, 1};
      SDL_FillRect(s.get(), &px,
                   SDL_MapRGBA(s->format, corner ? 255 : 0, corner || centre ? 0 : 255, centre ? 255 : 0, 255));
    }
  Sprite sprite = Sprite::Whole(engine->graphics().CreateTexture(*s));
  sprite.borderLeft = sprite.borderRight = sprite.borderTop = sprite.borderBottom = 1;
  GameObject& canvas = engine->scene().CreateObject("canvas");
  canvas.AddComponent<Canvas>(Vec2{64, 64});
  GameObject& panel = canvas.CreateChild("panel");
  panel.AddComponent<RectTransform>(Vec2{0, 0}, Vec2{0, 0}, Vec2{40, 20}, Vec2{0, 0});  // 40 x 20 at the corner
  panel.AddComponent<Image>(sprite).SetSliced(true, 4);                                 // borders 4 pixels wide
  engine->Step();
  SurfacePtr shot = engine->graphics().Capture();
  ExpectColor(*shot, 1, 1, {255, 0, 0});    // bottom-left corner
  ExpectColor(*shot, 38, 18, {255, 0, 0});  // top-right corner
  ExpectColor(*shot, 20, 1, {0, 255, 0});   // bottom edge
  ExpectColor(*shot, 1, 10, {0, 255, 0});   // left edge
  ExpectColor(*shot, 20, 10, {0, 0, 255});  // centre
  ExpectColor(*shot, 5, 5, {0, 0, 255});
  ExpectColor(*shot, 41, 10, {0, 0, 255});  // outside: the camera's background
}

// The retained layer redraws only what changed; the picture must equal a full redraw.
TEST_F(RenderTest, PartialRedrawsMatchAFullRedraw) {
  auto red = Solid(*engine, 8, 8, 255, 0, 0), green = Solid(*engine, 8, 8, 0, 255, 0);
  SpriteRenderer& a = Square("a", red, {-0.5f, -0.5f, 0});
  SpriteRenderer& b = Square("b", green, {0.2f, 0.1f, -1});
  SpriteRenderer& c = Square("c", red, {0.6f, 0.6f, -2});
  c.transform().SetLocalScale({0.3f, 0.3f, 1});
  engine->Step();
  EXPECT_FLOAT_EQ(engine->spriteBatch().LastRedrawnArea(), 64 * 64);  // the first frame draws all
  engine->Step();
  EXPECT_FLOAT_EQ(engine->spriteBatch().LastRedrawnArea(), 0);  // nothing changed

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"move the small one",
       [&] {
         c.transform().SetPosition({0.4f, 0.5f, -2});
       }},
      {"tint the middle one",
       [&] {
         b.SetColor({1, 1, 1, 0.4f});
       }},
      {"turn the middle one", [&] { b.transform().SetLocalRotation(30); }},
      {"bring the back one forward", [&] { a.SetSortingOrder(5); }},
      {"hide the small one", [&] { c.gameObject().SetActive(false); }},
      {"destroy the middle one", [&] { b.gameObject().Destroy(); }},
  };
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    ch.apply();
    EXPECT_LT(TestSupport::StepAndCompareWithFullRedraw(*engine), 64 * 64);
  }
}

TEST(NullBackendTest, RunsTheSameSceneWithoutPixels) {
  auto engine = TestSupport::MakeEngine(Backend::Null, 64, 64);
  GameObject& o = engine->scene().CreateObject("sprite");
  o.AddComponent<Camera>(1.f);
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32));
  auto tex = engine->graphics().CreateTexture(*s);
  EXPECT_EQ(tex->Width(), 4);
  EXPECT_EQ(tex->Handle(), nullptr);
  o.AddComponent<SpriteRenderer>(Sprite::Whole(tex, 2));
  engine->StepFrames(3);
  EXPECT_EQ(engine->graphics().Capture(), nullptr);
  EXPECT_FALSE(engine->SaveScreenshot("/nonexistent/never.png"));
}

}  // namespace
