/*
 * Plays one level without a window, stepping the engine itself, and returns an exit status. Each
 * pass of the main loop advances a frame, then a small stage machine takes the next picture of the
 * tour once the game has reached the right state. The Autoplayer's pair count gates the middle
 * stages; the loop ends shortly after flow.onWon has fired, or at the frame limit.
 */
#include "HeadlessRun.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Autoplayer.h"
#include "app/GamePlayScreen.h"
#include "app/LevelFlow.h"
#include "app/TutorialFollower.h"
#include "board/TileController.h"
#include "data/UserData.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayInfo.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Lumora {

int RunHeadless(const Options& o) {
  Platform::EngineConfig config;
  const bool draws = !o.screenshot.empty() || !o.shots.empty();
  // The Null backend serves only runs that ask for no picture; either picture option needs the
  // Headless one.
  config.backend = draws ? Platform::Backend::Headless : Platform::Backend::Null;
  config.width = o.width;
  config.height = o.height;
  config.audio = false;
  config.vsync = false;
  Platform::Engine engine(config);
  General::UserData user;
  user.hasSound = user.hasMusic = false;
  Mahjong::LevelFlow flow(engine, user);
  flow.SetSeed(o.seed);
  auto shot = [&](const std::string& name) {
    if (o.shots.empty()) return;
    std::filesystem::create_directories(o.shots);
    const auto path = (std::filesystem::path(o.shots) / name).string();
    if (!engine.SaveScreenshot(path)) std::cerr << "lumora: screenshot failed: " << path << "\n";
  };
  if (const Mahjong::LevelStart start = flow.PlayLevel(o.pack, o.map); !start) {
    std::cerr << "lumora: cannot start pack " << o.pack << " map " << o.map << ": " << start.Reason() << "\n";
    // What the player sees instead: the error overlay.
    engine.StepSeconds(0.5f);
    shot("error.png");
    if (!o.screenshot.empty() && !engine.SaveScreenshot(o.screenshot))
      std::cerr << "lumora: cannot write the screenshot " << o.screenshot << "\n";
    return 2;
  }
  Mahjong::Autoplayer* player = nullptr;
  if (o.autoplay) {
    player = &engine.scene()
                  .CreateObject("Autoplayer")
                  .AddComponent<Mahjong::Autoplayer>(flow.Manager(), flow.Ui(), flow.Camera());
    engine.scene().CreateObject("TutorialFollower").AddComponent<Mahjong::TutorialFollower>(flow.Tutorial());
  }
  std::optional<Mahjong::ResultInfo> won;
  float secondsLeft = 0;
  // The seconds are read inside the callback, at the moment of the win, because the loop goes on
  // stepping afterwards.
  flow.onWon = [&](const Mahjong::ResultInfo& r) {
    won.emplace(r);
    secondsLeft = flow.Screen().Info().CurrentScore();
  };
  // Stages only move forward, and one that never meets its condition holds back the rest: without
  // autoplay pairsSeen stays 0 and the tour stops at stage 1.
  int stage = 0;
  int pairsSeen = 0;
  if (player) player->onPair = [&](int pairs) { pairsSeen = pairs; };
  int wonFrames = -1;
  // The limit counts passes of the loop; the extra frames stepped inside a stage are not charged
  // against it.
  const auto maxFrames = static_cast<long long>(o.maxSeconds / config.frameTime);
  for (long long frame = 0; frame < maxFrames; ++frame) {
    engine.Step();
    auto& manager = flow.Manager();
    if (stage == 0 && manager.IsReady()) {
      shot("start.png");
      stage = 1;
    } else if (stage == 1 && pairsSeen >= 3 && manager.IsInteractive() && manager.IsPlaying()) {
      // The free tiles shown (a level starts with them shown; a player may have hidden them).
      if (!manager.Tiles().CanSeeFreeTile) manager.DisplayFreeTile();
      stage = 2;
    } else if (stage == 2 && flow.Controller().CurrentTile() != nullptr) {
      engine.StepFrames(2);
      shot("select.png");
      stage = 3;
    } else if (stage == 3 && pairsSeen >= 4 && flow.Controller().IsAnim()) {
      // A pair flying together, with its added seconds rising.
      for (int i = 1; i <= 4; ++i) {
        // Stepping comes before each picture, so match1 to match4 show the flight about 0.1, 0.2,
        // 0.3 and 0.4 s further on.
        engine.StepSeconds(0.1f);
        shot("match" + std::to_string(i) + ".png");
      }
      stage = 4;
    } else if (stage == 4 && pairsSeen >= 6 && manager.IsInteractive() && manager.IsPlaying()) {
      manager.ActivateShuffleHelp();
      engine.StepSeconds(0.15f);
      shot("shuffle.png");
      stage = 5;
    } else if (stage == 5 && manager.IsInteractive() && manager.IsPlaying()) {
      // The pause key, and a tap on the overlay to go on.
      engine.input().InjectKey(Platform::Key::Escape, true);
      // The key stays down for one whole frame before its release is injected.
      engine.Step();
      engine.input().InjectKey(Platform::Key::Escape, false);
      engine.StepFrames(2);
      shot("pause.png");
      engine.input().InjectTap({engine.ScreenWidth() * 0.5f, engine.ScreenHeight() * 0.5f});
      stage = 6;
    }
    if (won && wonFrames < 0) wonFrames = 0;
    // The pass that sees the win already counts as 1, so the loop breaks 40 passes later, which
    // gives the won overlay time to appear.
    if (wonFrames >= 0 && ++wonFrames > 40) break;
  }
  if (!won) {
    std::cerr << "lumora: pack " << o.pack << " map " << o.map << " not won within " << o.maxSeconds
              << " s of game time\n";
    return 1;
  }
  // A tour picture that cannot be written is only reported by shot, whereas a failed o.screenshot
  // makes the run return 2 although the level was won.
  shot("won.png");
  if (!o.screenshot.empty() && !engine.SaveScreenshot(o.screenshot)) {
    std::cerr << "lumora: cannot write the screenshot " << o.screenshot << "\n";
    return 2;
  }
  std::printf("won pack %d map %d: stars %d, seconds left %.1f, taps %d\n", o.pack, o.map, won->star, secondsLeft,
              player ? player->Taps() : 0);
  return 0;
}

}  // namespace Lumora
