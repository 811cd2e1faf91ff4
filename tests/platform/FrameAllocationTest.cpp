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

#include "EngineFixture.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Tweens.h"

namespace {
std::atomic<long> allocations{0};
#if defined(__SANITIZE_ADDRESS__)
void CountMalloc(const volatile void*, std::size_t) { ++allocations; }
void IgnoreFree(const volatile void*) {}
#endif
}  // namespace

using namespace Platform;

namespace {

TEST(FrameAllocationTest, AStillBoardWithUiAllocatesNothingPerFrame) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "needs the sanitizer build's allocation hooks";
#else
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree) != 0;
  ASSERT_TRUE(hooked);
  auto engine = PlatformTest::MakeEngine(Backend::Headless, 270, 480);
  Scene& scene = engine->scene();
  scene.CreateObject("camera").AddComponent<Camera>(20.f).transform().SetPosition({0, 0, -10});
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 190, 170, 255));
  const Sprite sprite = Sprite::Whole(engine->graphics().CreateTexture(*s), 8);
  for (int i = 0; i < 300; ++i) {
    GameObject& tile = scene.CreateObject("tile");
    tile.transform().SetPosition({static_cast<float>(i % 16) - 8, static_cast<float>(i / 16) - 9, -static_cast<float>(i % 6)});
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
  engine->StepFrames(30);

  const long before = allocations.load();
  engine->StepFrames(60);
  EXPECT_EQ(allocations.load() - before, 0);
#endif
}

}  // namespace
