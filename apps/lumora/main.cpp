// lumora: the game. Opens a level in a phone-shaped window, or plays it headless by itself.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "app/Autoplayer.h"
#include "app/BaseUIMain.h"
#include "app/GamePlayScreen.h"
#include "app/LevelFlow.h"
#include "app/TutorialFollower.h"
#include "board/TileController.h"
#include "board/Utils.h"
#include "data/UserData.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayInfo.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/LocalizeUtils.h"

namespace {

struct Options {
  int pack = 1, map = 1;
  std::optional<uint64_t> seed;
  bool headless = false, autoplay = false;
  std::string screenshot, shots;
  float maxSeconds = 3600;
  std::string language;  // empty: the game's own (English)
};

// Headless run: plays until won (or out of game time), taking the screenshots asked for.
int RunHeadless(const Options& o) {
  Platform::EngineConfig config;
  const bool draws = !o.screenshot.empty() || !o.shots.empty();
  config.backend = draws ? Platform::Backend::Headless : Platform::Backend::Null;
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
  if (!flow.PlayLevel(o.pack, o.map)) {
    std::cerr << "lumora: cannot start pack " << o.pack << " map " << o.map << ": " << flow.Screen().StartError()
              << "\n";
    // What the player sees instead: the error overlay.
    engine.StepSeconds(0.5f);
    shot("error.png");
    if (!o.screenshot.empty() && !engine.SaveScreenshot(o.screenshot))
      std::cerr << "lumora: screenshot failed: " << o.screenshot << "\n";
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
  flow.onWon = [&](const Mahjong::ResultInfo& r) {
    won.emplace(r);
    secondsLeft = flow.Screen().Info().CurrentScore();
  };
  // The screenshot plan: the level at start, a selection with the free tiles shown after the
  // third pair, the fifth pair's match, the shuffle in flight after the sixth, and the won overlay.
  int stage = 0;
  int pairsSeen = 0;
  if (player) player->onPair = [&](int pairs) { pairsSeen = pairs; };
  int wonFrames = -1;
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
      engine.Step();
      engine.input().InjectKey(Platform::Key::Escape, false);
      engine.StepFrames(2);
      shot("pause.png");
      engine.input().InjectTap({engine.ScreenWidth() * 0.5f, engine.ScreenHeight() * 0.5f});
      stage = 6;
    }
    if (won && wonFrames < 0) wonFrames = 0;
    if (wonFrames >= 0 && ++wonFrames > 40) break;
  }
  if (!won) {
    std::cerr << "lumora: pack " << o.pack << " map " << o.map << " not won within " << o.maxSeconds
              << " s of game time\n";
    return 1;
  }
  shot("won.png");
  if (!o.screenshot.empty() && !engine.SaveScreenshot(o.screenshot))
    std::cerr << "lumora: screenshot failed: " << o.screenshot << "\n";
  std::printf("won pack %d map %d: stars %d, seconds left %.1f, taps %d\n", o.pack, o.map, won->star, secondsLeft,
              player ? player->Taps() : 0);
  return 0;
}

int RunWindow(const Options& o) {
  Platform::EngineConfig config;
  config.backend = Platform::Backend::Window;
  Platform::Engine engine(config);
  General::UserData user;
  Mahjong::LevelFlow flow(engine, user);
  flow.SetSeed(o.seed);
  // A level that cannot start shows its error overlay, which leads on.
  if (!flow.PlayLevel(o.pack, o.map))
    std::cerr << "lumora: cannot start pack " << o.pack << " map " << o.map << ": " << flow.Screen().StartError()
              << "\n";
  if (o.autoplay) {
    engine.scene()
        .CreateObject("Autoplayer")
        .AddComponent<Mahjong::Autoplayer>(flow.Manager(), flow.Ui(), flow.Camera());
    engine.scene().CreateObject("TutorialFollower").AddComponent<Mahjong::TutorialFollower>(flow.Tutorial());
  }
  engine.Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"lumora: mahjong-solitaire tile matching"};
  Options o;
  std::vector<int> level{1, 1};
  uint64_t seed = 0;
  app.add_option("--level", level, "pack and map to play")->expected(2);
  auto* seedOpt = app.add_option("--seed", seed, "seed of the deals (repeatable runs)");
  app.add_flag("--headless", o.headless, "no window: fixed frame time, nothing shown");
  app.add_flag("--autoplay", o.autoplay, "play by itself with the automatic player's hint");
  app.add_option("--screenshot", o.screenshot, "headless: PNG of the last frame");
  app.add_option("--shots", o.shots,
                 "headless: folder for start, select, match1-4, shuffle, pause and won screenshots");
  app.add_option("--max-seconds", o.maxSeconds, "headless: game seconds before giving up");
  const std::map<std::string, Localization::Language> languages{{"en", Localization::Language::ENG},
                                                                {"vi", Localization::Language::VI},
                                                                {"fr", Localization::Language::FR},
                                                                {"ru", Localization::Language::RU}};
  app.add_option("--lang", o.language, "language of the texts: en, vi, fr or ru")
      ->check(CLI::IsMember({"en", "vi", "fr", "ru"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  o.pack = level[0];
  o.map = level[1];
  if (*seedOpt) o.seed = seed;
  if (!o.language.empty()) Localization::LocalizeUtils::Switch(languages.at(o.language));
  if (o.seed) Mahjong::Utils::Rand().Seed(*o.seed);
  try {
    if (o.headless) return RunHeadless(o);
    return RunWindow(o);
  } catch (const std::exception& e) {
    std::cerr << "lumora: " << e.what() << "\n";
    return 3;
  }
}
