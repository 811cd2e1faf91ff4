// Frame work of the engine layer alone (one Step: updates, tweens and the headless raster's drawing
// of the 540 x 960 frame) on a full board of the generated tile art: 300 tiles on six layers of the
// 16 x 18 grid, each a shadow, a body and a face, drawn from the atlas level nearest their size.
// The camera stands still (only the changed parts are drawn again) or reframes every frame, as it
// does after each match (everything drawn again).
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tweens.h"

namespace {

using namespace Platform;

const std::string kTileSet = std::string(LUMORA_BINARY_DIR) + "/assets-gen/Tilesets/0/";
constexpr float kOrthoSize = 21.f;  // the full board fills the 540 px width: about 22.9 px per unit

struct Board {
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  std::vector<Transform*> tiles;

  Board() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineConfig c;
    c.backend = Backend::Headless;
    c.audio = false;
    engine = std::make_unique<Engine>(c);
    GameObject& cam = engine->scene().CreateObject("camera");
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>(kOrthoSize);
    camera->SetBackgroundColor(Color::Hex(0x1d4d3aff));
    Build();
    engine->StepFrames(10);
  }

  // The level whose density is the smallest at or above the drawn one, as the game chooses.
  void Build() {
    std::ifstream in(kTileSet + "atlas.json");
    if (!in) throw std::runtime_error("no generated tile set in " + kTileSet + " (build lumora-assets)");
    const auto index = nlohmann::json::parse(in);
    const float fullPpu = index.at("pixelsPerUnit").get<float>();
    const float drawnPpu = static_cast<float>(engine->ScreenHeight()) / (2 * kOrthoSize);
    const nlohmann::json* level = nullptr;
    for (const auto& l : index.at("levels"))
      if (!level || fullPpu / l.at("divisor").get<float>() >= drawnPpu) level = &l;
    const int div = level->at("divisor").get<int>();
    const std::string page = level->at("file").get<std::string>();
    SurfacePtr surface(IMG_Load((kTileSet + page).c_str()));
    if (!surface) throw std::runtime_error("no atlas page " + page);
    auto texture = engine->graphics().CreateTexture(*surface);
    const auto sprite = [&](const char* name) {
      const auto& s = index.at("sprites").at(name);
      Sprite out = Sprite::Whole(texture, fullPpu / static_cast<float>(div));
      out.x = s.at("x").get<int>() / div, out.y = s.at("y").get<int>() / div;
      out.w = s.at("w").get<int>() / div, out.h = s.at("h").get<int>() / div;
      out.pivot = {s.at("pivotX").get<float>(), s.at("pivotY").get<float>()};
      return out;
    };
    const Sprite shadow = sprite("shadow"), body = sprite("body");
    const Sprite faces[] = {sprite("char1"),     sprite("bamboo5"),  sprite("circle7"),
                            sprite("dragonRed"), sprite("windEast"), sprite("flowerPlum")};
    for (int l = 0; l < 6 && tiles.size() < 300; ++l)
      for (int y = l % 2; y + 1 < 18; y += 2)
        for (int x = l % 2; x + 1 < 16 && tiles.size() < 300; x += 2) {
          GameObject& root = engine->scene().CreateObject("tile");
          root.transform().SetPosition(
              {(static_cast<float>(x) - 7) * 1.4f, (static_cast<float>(y) - 8) * 1.9f - 1.5f,
               -static_cast<float>(l) - 0.01f * static_cast<float>(x) + 0.01f * static_cast<float>(y)});
          GameObject& art = root.CreateChild("art");
          art.transform().SetLocalPosition({static_cast<float>(l) * -0.15f, static_cast<float>(l) * 0.225f, 0});
          art.CreateChild("shadow").AddComponent<SpriteRenderer>(shadow).transform().SetLocalPosition({0, 0, 0.002f});
          art.AddComponent<SpriteRenderer>(body);
          GameObject& face = art.CreateChild("face");
          face.transform().SetLocalPosition({0, 0, -0.001f});
          face.AddComponent<SpriteRenderer>(faces[tiles.size() % std::size(faces)]);
          tiles.push_back(&root.transform());
        }
  }

  // Keeps a few tiles wobbling, as a game in play does.
  void Animate(long frame) {
    if (frame % 10 == 0)
      Tweens::Rotate(*tiles[static_cast<std::size_t>(frame * 7) % tiles.size()], 15, 0.1f).SetLoops(2, LoopType::Yoyo);
  }
};

void BM_EngineFrameCameraStill(benchmark::State& state) {
  Board board;
  long frame = 0;
  for (auto _ : state) {
    board.Animate(frame++);
    board.engine->Step();
  }
  state.counters["sprites"] = static_cast<double>(board.engine->scene().Sprites().size());
}
BENCHMARK(BM_EngineFrameCameraStill)->Unit(benchmark::kMillisecond);

// A reframe: the camera slides and zooms in and out by up to a tenth.
void BM_EngineFrameCameraMoving(benchmark::State& state) {
  Board board;
  long frame = 0;
  for (auto _ : state) {
    const float phase = static_cast<float>(frame % 120) / 120.f * 6.2831853f;
    board.camera->transform().SetPosition({0.8f * std::sin(phase), 0.5f * std::cos(phase), -10});
    board.camera->SetOrthographicSize(kOrthoSize * (1 + 0.1f * std::sin(phase * 0.5f)));
    board.Animate(frame++);
    board.engine->Step();
  }
  state.counters["sprites"] = static_cast<double>(board.engine->scene().Sprites().size());
}
BENCHMARK(BM_EngineFrameCameraMoving)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
