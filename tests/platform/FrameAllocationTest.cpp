// A still frame must not touch the heap: counted through the sanitizer's allocation hooks, so
// the test needs the sanitizer build (which is how the tests run) and is skipped without it.

#include <SDL.h>

#include <atomic>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header ships with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Tweens.h"

namespace {
// Counts the allocations of the whole process once the hooks are in. Atomic because the runtime
// calls the hook on whichever thread allocates.
std::atomic<long> allocations{0};
#if defined(__SANITIZE_ADDRESS__)
// Runs inside the allocator, so it must not allocate itself: that would call the hook again from
// within.
void CountMalloc(const volatile void*, std::size_t) { ++allocations; }
void IgnoreFree(const volatile void*) {}
#endif
}  // namespace

using namespace Platform;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The static installs the hooks on the first call and keeps the result for later tests; a second
// install would count each allocation twice. The runtime returns 0 when it could not install them.
bool Hooked() {
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree) != 0;
  return hooked;
}
#endif

TEST(FrameAllocationTest, AStillBoardWithUiAllocatesNothingPerFrame) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "needs the sanitizer build's allocation hooks";
#else
  // Must hold before anything is measured: without the hooks the counter stays at 0 and the final
  // check would pass whatever the frames did.
  ASSERT_TRUE(Hooked());
  auto engine = TestSupport::MakeEngine(Backend::Headless, 270, 480);
  Scene& scene = engine->scene();
  scene.CreateObject("camera").AddComponent<Camera>(20.f).transform().SetPosition({0, 0, -10});
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 190, 170, 255));
  const Sprite sprite = Sprite::Whole(engine->graphics().CreateTexture(*s), 8);
  // Spreads 300 tiles over 16 columns, x -8 to 7, and 19 rows, y -9 to 9, on six depths. Tile 299,
  // for example, lands at x 3, y 9, z -5.
  for (int i = 0; i < 300; ++i) {
    GameObject& tile = scene.CreateObject("tile");
    tile.transform().SetPosition(
        {static_cast<float>(i % 16) - 8, static_cast<float>(i / 16) - 9, -static_cast<float>(i % 6)});
    tile.AddComponent<SpriteRenderer>(sprite);
  }
  GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  GameObject& b = CreateUiObject(canvas, "button");
  b.AddComponent<Image>();
  b.AddComponent<Button>();
  CreateUiObject(b, "label").AddComponent<Text>("Pause");
  GameObject& list = CreateUiObject(canvas, "list");
  list.GetComponent<RectTransform>()->SetSizeDelta({600, 400});
  list.AddComponent<ScrollList>(100.f).Setup(
      50, [](GameObject& content) -> GameObject& { return CreateUiObject(content, "row"); }, [](GameObject&, int) {});
  // A tween that has ended and a routine that waits must not leave work that allocates.
  Tweens::MoveX(scene.Find("tile")->transform(), 3, 0.05f);
  // Thirty frames are 0.5 s, ten times the tween's length, so the tween is over and first-use
  // allocations are done before the count starts.
  engine->StepFrames(30);

  const long before = allocations.load();
  engine->StepFrames(60);
  EXPECT_EQ(allocations.load() - before, 0);
#endif
}

// Every frame redrawn by the raster (the camera reframing after a match), over art with clear,
// opaque and partly covered texels and a turning tile.
TEST(FrameAllocationTest, AMovingCameraAllocatesNothingPerFrame) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "needs the sanitizer build's allocation hooks";
#else
  ASSERT_TRUE(Hooked());
  auto engine = TestSupport::MakeEngine(Backend::Headless, 270, 480);
  Scene& scene = engine->scene();
  Camera& cam = scene.CreateObject("camera").AddComponent<Camera>(10.f);
  cam.transform().SetPosition({0, 0, -10});
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 190, 170, 255));
  // SDL_FillRect overwrites texels without blending, so columns 0 to 2 become clear, 3 to 7 partly
  // covered, and rows 4 to 11 of the right half glassy; the rest stays opaque.
  const SDL_Rect clear{0, 0, 3, 16}, soft{3, 0, 5, 16}, glass{16, 4, 16, 8};
  SDL_FillRect(s.get(), &clear, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  SDL_FillRect(s.get(), &soft, SDL_MapRGBA(s->format, 90, 60, 30, 120));
  SDL_FillRect(s.get(), &glass, SDL_MapRGBA(s->format, 255, 255, 255, 80));
  auto texture = engine->graphics().CreateTexture(*s);
  Sprite body = Sprite::Whole(texture, 8), face = Sprite::Whole(texture, 8);
  body.w = face.w = 16;
  face.x = 16;
  for (int i = 0; i < 300; ++i) {
    GameObject& tile = scene.CreateObject("tile");
    tile.transform().SetPosition(
        {static_cast<float>(i % 16) - 8, static_cast<float>(i / 16) - 9, -static_cast<float>(i % 6)});
    tile.AddComponent<SpriteRenderer>(body);
    // The small step toward the camera puts the face in front of its own body yet keeps it behind
    // tiles of the next depth, a whole unit nearer.
    tile.CreateChild("face").AddComponent<SpriteRenderer>(face).transform().SetLocalPosition({0, 0, -0.01f});
  }
  Tweens::Rotate(scene.Find("tile")->transform(), 40, 0.5f).SetLoops(-1, LoopType::Yoyo);
  const auto move = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // f climbs from 0 to 89/90 and wraps, so position and zoom differ from one frame to the
      // next. At frame count 45, f is 0.5: the camera is at (1, -0.5) with size 9.
      const float f = static_cast<float>(engine->time().frameCount % 90) / 90.f;
      cam.transform().SetPosition({2 * f, -f, -10});
      cam.SetOrthographicSize(10.f - 2 * f);
      engine->Step();
    }
  };
  move(30);

  const long before = allocations.load();
  move(60);
  EXPECT_EQ(allocations.load() - before, 0);
  // Rules out a zero count that came from drawing little: the last frame redrew all 129600 pixels.
  EXPECT_FLOAT_EQ(engine->spriteBatch().LastRedrawnArea(), 270.f * 480.f);  // every frame drawn whole
#endif
}

}  // namespace
