// lumora: the game. Opens a level in a phone-shaped window, or plays it headless by itself.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "HeadlessRun.h"
#include "app/Autoplayer.h"
#include "app/Languages.h"
#include "app/LevelFlow.h"
#include "board/Utils.h"
#include "data/UserData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/LocalizeUtils.h"

namespace {

using Lumora::Options;

int RunWindow(const Options& o) {
  Platform::EngineConfig config;
  config.backend = Platform::Backend::Window;
  Platform::Engine engine(config);
  General::UserData user;
  Mahjong::LevelFlow flow(engine, user);
  flow.SetSeed(o.seed);
  // A level that cannot start shows its error overlay, which leads on.
  if (const Mahjong::LevelStart start = flow.PlayLevel(o.pack, o.map); !start)
    std::cerr << "lumora: cannot start pack " << o.pack << " map " << o.map << ": " << start.Reason() << "\n";
  if (o.autoplay)
    engine.scene()
        .CreateObject("Autoplayer")
        .AddComponent<Mahjong::Autoplayer>(flow.Manager(), flow.Ui(), flow.Camera());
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
  std::vector<std::string> codes;
  for (const auto& l : Mahjong::Languages) codes.emplace_back(l.code);
  app.add_option("--lang", o.language, "language of the texts: " + fmt::format("{}", fmt::join(codes, ", ")))
      ->check(CLI::IsMember(codes));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  o.pack = level[0];
  o.map = level[1];
  if (*seedOpt) o.seed = seed;
  if (!o.language.empty()) Localization::LocalizeUtils::Switch(Mahjong::FindLanguage(o.language)->language);
  if (o.seed) Mahjong::Utils::Rand().Seed(*o.seed);
  try {
    if (o.headless) return Lumora::RunHeadless(o);
    return RunWindow(o);
  } catch (const std::exception& e) {
    std::cerr << "lumora: " << e.what() << "\n";
    return 3;
  }
}
