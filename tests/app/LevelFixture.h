#pragma once
// A headless game on maps written by the test: an assets folder of links to the generated art
// and the packaged settings, with the test's own packs, one engine and the level flow.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplayer.h"
#include "app/BaseUIMain.h"
#include "app/GamePlayScreen.h"
#include "app/LevelFlow.h"
#include "base/Random.h"
#include "board/MapData.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/Utils.h"
#include "data/MapFile.h"
#include "data/UserData.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/TestSupport.h"
#include "support/TileRecords.h"

namespace TestSupport {

namespace fs = std::filesystem;
using namespace Mahjong;

struct TestMap {
  std::vector<TileData> tiles;
  PlayMode mode = PlayMode::Classic;
  Direction fenceDir = Direction::Left;
  float max = 300;
};

// The art made by the asset generator of this build, or of the build that
// LUMORA_TEST_GENERATED names (a thread-checking build borrows the sanitizer build's).
inline fs::path GeneratedAssets() {
  const char* other = std::getenv("LUMORA_TEST_GENERATED");
  return other && *other ? fs::path(other) : fs::path(LUMORA_BINARY_DIR) / "assets-gen";
}

// Writes the packs into dir and links the art there (the folder set as LUMORA_ASSETS).
inline void MakeAssets(const fs::path& dir, const std::map<int, std::map<int, TestMap>>& packs) {
  const fs::path gen = GeneratedAssets();
  for (const char* entry : {"Tilesets", "Skins", "Sounds", "BGM", "UI", "MapIcons"})
    if (fs::exists(gen / entry)) fs::create_directory_symlink(gen / entry, dir / entry);
  const fs::path src = fs::path(LUMORA_SOURCE_DIR) / "assets";
  for (const char* entry : {"Config", "Localization"}) fs::create_directory_symlink(src / entry, dir / entry);
  for (const auto& [pack, maps] : packs) {
    const fs::path folder = dir / "Packs" / std::to_string(pack);
    fs::create_directories(folder);
    std::string star = "map,star1,star2,star3,max\n";
    int last = 0;
    for (const auto& [id, m] : maps) last = std::max(last, id);
    for (int id = 1; id <= last; ++id) {
      auto found = maps.find(id);
      const float max = found == maps.end() ? 300 : found->second.max;
      star += std::to_string(id) + "," + std::to_string(max * 0.2f) + "," + std::to_string(max * 0.5f) + "," +
              std::to_string(max * 0.8f) + "," + std::to_string(max) + "\n";
      if (found == maps.end()) continue;
      ExtraMapInfo info;
      info.mapId = id;
      info.playMode = found->second.mode;
      info.fenceDir = found->second.fenceDir;
      DataUtils::SaveTiles(folder / std::to_string(id), info, std::span<const TileData>(found->second.tiles));
    }
    std::FILE* f = std::fopen((folder / "star").c_str(), "w");
    std::fputs(star.c_str(), f);
    std::fclose(f);
  }
}

class LevelFixture : public ::testing::Test {
 protected:
  // Call first in each test: the packs it plays.
  void Start(const std::string& name, const std::map<int, std::map<int, TestMap>>& packs,
             Platform::Backend backend = Platform::Backend::Null, int width = 540, int height = 960) {
    if (!fs::exists(GeneratedAssets() / "Tilesets"))
      FAIL() << "the generated tile sets are missing: build the lumora-assets target first";
    // A folder of its own: several test runs (build folders, repeats) may run at once.
    scratch.emplace("lumora-" + name);
    assets = scratch->path();
    MakeAssets(assets, packs);
    assetsEnv.emplace("LUMORA_ASSETS", assets.string());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::EngineConfig c;
    c.backend = backend;
    c.width = width;
    c.height = height;
    c.audio = false;
    c.vsync = false;
    engine = std::make_unique<Platform::Engine>(c);
    user.hasSound = user.hasMusic = false;
    user.isTutorial1 = user.isTutorial2 = true;  // every level deals anew unless a test says otherwise
    Utils::Rand().Seed(5);
    flow = std::make_unique<LevelFlow>(*engine, user);
    flow->SetSeed(17);
    flow->onWon = [this](const ResultInfo& r) {
      ++wins;
      lastStars = r.star;
    };
  }
  void TearDown() override {
    flow.reset();
    engine.reset();
    assetsEnv.reset();
    scratch.reset();
  }

  GameManager& Manager() { return flow->Manager(); }
  GameController& Controller() { return flow->Controller(); }
  TileController& Board() { return Manager().Tiles(); }
  PlayInfo& Info() { return flow->Screen().Info(); }

  // Steps frames until the condition holds; false after `seconds` of game time. Frames stepped
  // while a level-start deal runs on its worker do not count: on a loaded machine the stepped
  // clock would otherwise run out long before the real thread is done. A generous wall-clock
  // bound keeps a deal that never ends from hanging the test.
  bool RunUntil(const std::function<bool()>& done, float seconds = 60) {
    const int frames = static_cast<int>(seconds * 60);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int i = 0; i < frames;) {
      if (done()) return true;
      const bool dealing = Manager().Dealing();
      engine->Step();
      if (!dealing) {
        ++i;
      } else {
        if (std::chrono::steady_clock::now() > giveUp) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    return done();
  }
  bool StartLevel(int pack, int map) {
    if (!flow->PlayLevel(pack, map)) return false;
    return RunUntil([this] { return Manager().IsReady() && Manager().IsPlaying(); });
  }
  void Tap(const Tile& tile) {
    engine->input().InjectTap(Autoplayer::ScreenPoint(flow->Camera(), tile));
    engine->StepFrames(3);
  }
  // Waits until the board takes taps again (animations and chains done).
  bool Settle(float seconds = 10) {
    return RunUntil([this] { return Manager().IsInteractive() && Manager().IsPlaying(); }, seconds);
  }
  Tile* At(int x, int y, int l) { return Board().FindTileAt(x, y, l); }
  Autoplayer& AutoPlay() {
    return engine->scene().CreateObject("Autoplayer").AddComponent<Autoplayer>(Manager(), flow->Ui(), flow->Camera());
  }

  std::optional<TempFolder> scratch;
  std::optional<ScopedEnv> assetsEnv;
  fs::path assets;
  std::unique_ptr<Platform::Engine> engine;
  General::UserData user;
  std::unique_ptr<LevelFlow> flow;
  int wins = 0;
  int lastStars = -1;
};

}  // namespace TestSupport
