// A look at the engine layer alone: a full-size board of drawn tiles, a button, a scroll list.
//   platform-demo                       opens a window; tap tiles to pulse them
//   platform-demo --bench 600           headless: steps 600 frames and prints the frame cost
//   platform-demo --shot demo.png       headless: writes one frame as a PNG

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Tweens.h"
#include "platform/UiSystem.h"

using namespace Platform;

namespace {

// Body, face and shadow of a tile in one texture, side by side (64 x 88 each).
std::shared_ptr<Texture> MakeAtlas(Engine& e) {
  // SDL_FillRect overwrites pixels instead of blending, so order matters: the smaller body goes
  // over the edge and leaves a 6-pixel rim at the right and bottom. The second cell stays
  // transparent around the face, which lets the body show there.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 64 * 3, 88, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  const SDL_Rect edge{0, 0, 64, 88}, body{0, 0, 58, 82};
  SDL_FillRect(s.get(), &edge, SDL_MapRGBA(s->format, 150, 120, 80, 255));
  SDL_FillRect(s.get(), &body, SDL_MapRGBA(s->format, 245, 238, 220, 255));
  const SDL_Rect face{64 + 10, 12, 38, 56};
  SDL_FillRect(s.get(), &face, SDL_MapRGBA(s->format, 40, 120, 60, 255));
  const SDL_Rect shadow{128, 0, 64, 88};
  SDL_FillRect(s.get(), &shadow, SDL_MapRGBA(s->format, 0, 0, 0, 90));
  return e.graphics().CreateTexture(*s);
}

// The index picks a 64-pixel cell of the atlas: 0 body, 1 face, 2 shadow, so the shadow starts at
// x = 128.
Sprite Part(const std::shared_ptr<Texture>& atlas, int index) {
  Sprite s = Sprite::Whole(atlas, 64 / 2.8f);  // a tile covers two half-cells: 2.8 x 3.85 world units
  s.x = index * 64, s.w = 64, s.h = 88;
  return s;
}

// The handle does not keep its object alive, so users test Get() for null first.
struct Tile {
  Weak<GameObject> root;
};

// 300 tiles on six layers of the 16 x 18 half-cell grid, three sprites each.
std::vector<Tile> BuildBoard(Engine& e) {
  auto atlas = MakeAtlas(e);
  std::vector<Tile> tiles;
  // Even layers hold 9 rows of 8 (72 tiles), odd ones start one half-cell in and hold 8 rows of 7
  // (56). Four layers make 256, so the cap of 300 is met 44 tiles into l = 4. The x loop tests the
  // cap too, or the layer in progress would be laid in full.
  for (int l = 0; l < 6 && tiles.size() < 300; ++l)
    for (int y = l % 2; y + 1 < 18; y += 2)
      for (int x = l % 2; x + 1 < 16 && tiles.size() < 300; x += 2) {
        GameObject& root = e.scene().CreateObject("tile");
        // Smaller z is nearer the camera at z = -10. The x and y terms stay below 0.17 against a
        // step of 1 per layer, so they order tiles within a layer and never mix two layers.
        root.transform().SetPosition(
            {(static_cast<float>(x) - 7) * 1.4f, (static_cast<float>(y) - 8) * 1.9f - 1.5f,
             -static_cast<float>(l) - 0.01f * static_cast<float>(x) + 0.01f * static_cast<float>(y)});
        GameObject& art = root.CreateChild("art");
        // Shifts the drawing up and left by layer to suggest height, (-0.6, 0.9) on layer 4, while
        // the root stays on the grid.
        art.transform().SetLocalPosition({static_cast<float>(l) * -0.15f, static_cast<float>(l) * 0.225f, 0});
        GameObject& shadow = root.CreateChild("shadow");
        // As a child of the root, the shadow misses the art's shift and falls further from it on
        // higher layers. The 0.001 puts it behind its own body but well within the 0.02 between
        // side-by-side tiles.
        shadow.transform().SetLocalPosition({0.2f, -0.2f, 0.001f});
        shadow.AddComponent<SpriteRenderer>(Part(atlas, 2));
        art.AddComponent<SpriteRenderer>(Part(atlas, 0));
        GameObject& face = art.CreateChild("face");
        face.transform().SetLocalPosition({0, 0, -0.0001f});
        face.AddComponent<SpriteRenderer>(Part(atlas, 1));
        tiles.push_back({root});
      }
  return tiles;
}

// Pulses the tile under each tap, the way a selection does.
class Tapper : public Component {
 public:
  // Keeps a reference, so the vector must live for as long as updates run.
  explicit Tapper(std::vector<Tile>& tiles) : tiles_(tiles) {}

 protected:
  void Update() override {
    Input& in = engine().input();
    // Reacts when the first touch begins; holding or dragging the finger starts no further pulse.
    if (in.TouchCount() == 0 || in.GetTouch(0).phase != TouchPhase::Began) return;
    // Without this check, a tap on the header or list would also pulse a tile behind it.
    if (engine().ui().IsTouchOverUI(in.GetTouch(0).fingerId)) return;
    const Camera* cam = scene().MainCamera();
    const Vec3 p = cam->ScreenToWorldPoint({in.GetTouch(0).position.x, in.GetTouch(0).position.y, 0});
    GameObject* best = nullptr;
    // Layers 0, 2 and 4 stack tiles at the same x and y, so the smallest z wins: at cell (0, 0),
    // -4 beats -2 and 0.
    for (Tile& t : tiles_) {
      GameObject* o = t.root.Get();
      if (!o) continue;
      const Vec3 c = o->transform().Position();
      if (std::abs(p.x - c.x) < 0.7f && std::abs(p.y - c.y) < 0.95f && (!best || c.z < best->transform().Position().z))
        best = o;
    }
    if (!best) return;
    // A second tap can come within the 0.2 s pulse; clearing the old tweens first keeps two
    // sequences from driving one scale.
    Tweens::Kill(*best, true);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(best->transform(), 1.1f, 0.1f)).Append(Tweens::Scale(best->transform(), 1.f, 0.1f));
  }

 private:
  std::vector<Tile>& tiles_;
};

void BuildUi(Engine& e, int& taps) {
  GameObject& canvas = e.scene().CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  GameObject& header = CreateUiObject(canvas, "header");
  auto* hr = header.GetComponent<RectTransform>();
  hr->SetAnchors({0, 1}, {1, 1});
  hr->SetPivot({0.5f, 1});
  hr->SetSizeDelta({0, 140});
  header.AddComponent<Image>(Color{0, 0, 0, 0.5f});
  GameObject& title = CreateUiObject(header, "title");
  // The 300 keeps the title clear of the button, which takes 240 plus a 30 margin, 270 in from the
  // right.
  title.GetComponent<RectTransform>()->Stretch(30, 0, 300, 0);
  Text& label = title.AddComponent<Text>("Tiles x300", 56.f, Color::White(), TextAlign::Left);
  label.SetRaycastTarget(false);

  GameObject& button = CreateUiObject(header, "button");
  auto* br = button.GetComponent<RectTransform>();
  br->SetAnchors({1, 0.5f}, {1, 0.5f});
  br->SetPivot({1, 0.5f});
  br->SetAnchoredPosition({-30, 0});
  br->SetSizeDelta({240, 100});
  button.AddComponent<Image>(Color::Hex(0xe0a030ff));
  GameObject& caption = CreateUiObject(button, "caption");
  caption.GetComponent<RectTransform>()->Stretch();
  // The caption covers the whole button, so it gives up touches to let them reach the button.
  caption.AddComponent<Text>("Tap me", 44.f, Color::Black()).SetRaycastTarget(false);
  // The click handler outlives this function, so it holds the label's address and the caller's
  // counter; both must exist while the button can be clicked.
  Text* labelPtr = &label;
  button.AddComponent<Button>().onClick.Join(
      [&taps, labelPtr] { labelPtr->SetText("Taps: " + std::to_string(++taps)); });

  GameObject& list = CreateUiObject(canvas, "list");
  auto* lr = list.GetComponent<RectTransform>();
  lr->SetAnchors({0, 0}, {1, 0});
  lr->SetPivot({0.5f, 0});
  lr->SetSizeDelta({0, 260});
  list.AddComponent<Image>(Color{0, 0, 0, 0.4f});
  // The first callback builds a row with empty text, the second fills it for an index. Whatever
  // depends on the index belongs in the second.
  list.AddComponent<ScrollList>(90.f, 10.f)
      .Setup(
          1000,
          [](GameObject& content) -> GameObject& {
            GameObject& row = CreateUiObject(content, "row");
            row.AddComponent<Image>(Color{1, 1, 1, 0.15f});
            GameObject& t = CreateUiObject(row, "text");
            t.GetComponent<RectTransform>()->Stretch(40, 0, 0, 0);
            t.AddComponent<Text>("", 40.f, Color::White(), TextAlign::Left).SetRaycastTarget(false);
            return row;
          },
          [](GameObject& row, int index) {
            // Relies on the Text the builder put under the row; index 0 reads "Row 1".
            row.GetComponentInChildren<Text>()->SetText("Row " + std::to_string(index + 1));
          });
}

}  // namespace

int main(int argc, char** argv) {
  int benchFrames = 0;
  std::string shot;
  // A flag without a value after it is ignored, and a non-numeric frame count becomes 0, which
  // means no benchmark.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--bench" && i + 1 < argc)
      benchFrames = std::atoi(argv[++i]);
    else if (a == "--shot" && i + 1 < argc)
      shot = argv[++i];
  }
  EngineConfig config;
  config.title = "Lumora engine demo";
  if (benchFrames > 0 || !shot.empty()) config.backend = Backend::Headless, config.audio = false;
  Engine engine(config);
  GameObject& cam = engine.scene().CreateObject("camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>(21.f).SetBackgroundColor(Color::Hex(0x1d4d3aff));
  std::vector<Tile> tiles = BuildBoard(engine);
  cam.AddComponent<Tapper>(tiles);
  // Like tiles, the counter is declared after the engine and destroyed before it, so component
  // teardown must not read either.
  int taps = 0;
  BuildUi(engine, taps);

  // Tested before the benchmark, so with both flags given just the picture is made. A failed save
  // exits with 1.
  if (!shot.empty()) {
    engine.StepFrames(2);
    return engine.SaveScreenshot(shot) ? 0 : 1;
  }
  if (benchFrames > 0) {
    engine.StepFrames(10);  // caches warm: textures of the texts, sorted lists
    using Clock = std::chrono::steady_clock;
    enum class Shot { Still, Sliding, Reframing };
    Camera& lens = *cam.GetComponent<Camera>();
    // Returns the mean milliseconds per frame, tween set-up included. The parameter hides the
    // outer path of the same name.
    const auto measure = [&](Shot shot) {
      const auto start = Clock::now();
      // Every tenth frame starts a wobble on tile i * 7, wrapped by the tile count: with 300
      // tiles, i = 10 picks 70 and i = 50 picks 350 - 300 = 50.
      for (int i = 0; i < benchFrames; ++i) {
        // Keep tiles wobbling and pulsing, as a game in play does.
        if (i % 10 == 0)
          if (GameObject* o = tiles[static_cast<std::size_t>(i * 7) % tiles.size()].root.Get())
            Tweens::Rotate(o->transform(), 15, 0.1f).SetLoops(2, LoopType::Yoyo);
        // Climbs from 0 to 0.98 over 50 frames, then jumps back. At i = 25 it is 0.5, which puts
        // the camera at x = 0.25 and, when reframing, the size at 19.75.
        const float f = static_cast<float>(i % 50) / 50.f;
        if (shot != Shot::Still)
          cam.transform().SetPosition({0.5f * f, shot == Shot::Reframing ? -0.3f * f : 0.f, -10});
        // After a match the game slides and zooms the camera onto what is left of the board.
        if (shot == Shot::Reframing) lens.SetOrthographicSize(21.f - 2.5f * f);
        engine.Step();
      }
      // Undoes the zoom so that a later measurement starts at the size main set.
      lens.SetOrthographicSize(21.f);
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / benchFrames;
    };
    // Still has to come first: the sliding run leaves the camera off its starting position, and
    // nothing moves it back.
    const double inPlay = measure(Shot::Still);
    const double moving = measure(Shot::Sliding);
    const double reframing = measure(Shot::Reframing);
    std::printf("%d frames of %zu sprites at %dx%d, software drawing, update + draw per frame:\n", benchFrames,
                engine.scene().Sprites().size(), engine.ScreenWidth(), engine.ScreenHeight());
    std::printf("  tiles animating, camera still (changed parts redrawn): %.3f ms\n", inPlay);
    std::printf("  camera moving every frame (everything redrawn):        %.3f ms\n", moving);
    std::printf("  camera moving and zooming every frame:                 %.3f ms\n", reframing);
    return 0;
  }
  engine.Run();
  return 0;
}
