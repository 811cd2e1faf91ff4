// lumora: the game. Starts at its landing page, or at a level (--level); headless it plays a
// level by itself (--autoplay) or runs a script of commands (--script).
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "CheatsHook.h"
#include "HeadlessRun.h"
#include "ScriptRun.h"
#include "app/Autoplayer.h"
#include "app/Languages.h"
#include "app/LevelFlow.h"
#include "app/MainManager.h"
#include "app/TutorialFollower.h"
#include "board/Utils.h"
#include "data/AppDataFolder.h"
#include "data/UserData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/WindowPlacement.h"
#include "services/LocalizeUtils.h"

namespace {

using Lumora::Options;

// The window as it was left last time, in the data folder.
std::filesystem::path PlacementFile() {
  // An unavailable data folder must not keep the game from starting: an empty path tells RunWindow
  // to neither load nor save the placement.
  try {
    return Mahjong::AppDataFolder() / Platform::WindowPlacement::FileName;
  } catch (const std::exception&) {
    return {};
  }
}

// Opens the game in a window and returns when it closes. The kept placement has to be read first,
// because the engine takes its size and position from the config when it is constructed.
int RunWindow(const Options& o) {
  Platform::EngineConfig config;
  config.backend = Platform::Backend::Window;
  config.width = o.width;
  config.height = o.height;
  const std::filesystem::path placementFile = PlacementFile();
  if (auto kept = placementFile.empty() ? std::nullopt : Platform::WindowPlacement::Load(placementFile)) {
    // An explicit --size overrides only the kept size; the position and the fullscreen state are
    // still restored.
    if (!o.sizeGiven) config.width = kept->width, config.height = kept->height;
    config.x = kept->x, config.y = kept->y;
    config.fullscreen = kept->fullscreen;
  }
  Platform::Engine engine(config);
  General::UserData user;
  Mahjong::MainManager::Options m;
  if (o.levelGiven) m.level.emplace(o.pack, o.map);
  // Dereferenced unchecked: main lets only codes from the Languages table through.
  if (!o.language.empty()) m.language = Mahjong::FindLanguage(o.language)->language;
  m.seed = o.seed;
  auto& manager = Mahjong::MainManager::Create(engine, user, m);
  Lumora::AddCheatsHook(engine, manager, o.cheats);
  // Returns before Run and before the placement is saved, so a measuring run leaves the kept
  // window file as it was. The flush hands the time over at once.
  if (o.firstFrame) {
    engine.Step();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first frame %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
    return 0;
  }
  if (o.autoplay) {
    engine.Step();  // the manager builds the game on its first frame (at once with --level)
    if (auto* flow = manager.Flow()) {
      engine.scene()
          .CreateObject("Autoplayer")
          .AddComponent<Mahjong::Autoplayer>(flow->Manager(), flow->Ui(), flow->Camera());
      engine.scene().CreateObject("TutorialFollower").AddComponent<Mahjong::TutorialFollower>(flow->Tutorial());
    }
  }
  engine.Run();
  // The window was closed: what changed is saved already; the profile once more for the session.
  if (!engine.QuitRequested()) manager.Quit();
  if (!placementFile.empty()) {
    // The error code overload keeps a failure to make the folder from throwing as the game closes.
    std::error_code ec;
    std::filesystem::create_directories(placementFile.parent_path(), ec);
    engine.Placement().Save(placementFile);
  }
  return 0;
}

// A whole number 0 .. 2^64-1 written in plain decimal digits.
bool ParseSeed(const std::string& text, uint64_t& seed) {
  // Signs, spaces and an empty text are refused before the conversion.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // from_chars reports overflow instead of wrapping: 18446744073709551615 is accepted, and one
  // more is refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return ec == std::errc() && end == text.data() + text.size();
}

// Returns 2 for a bad command line, apart from the 3 that main returns when an exception escapes a
// run.
int BadArgument(const std::string& why) {
  std::cerr << "lumora: " << why << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"lumora: mahjong-solitaire tile matching"};
  Options o;
  // The defaults stand when --level is absent, and expected(2) ensures both entries when it is
  // given, so the two reads after parsing stay in range.
  std::vector<int> level{1, 1};
  // Kept as text, like the time and the size further down, so that the checks after parsing decide
  // what is valid and word the error.
  std::string seed;
  auto* levelOpt = app.add_option("--level", level, "pack and map to play at once")->expected(2);
  auto* seedOpt = app.add_option("--seed", seed, "seed of the deals, 0 to 2^64-1 (repeatable runs)");
  app.add_flag("--headless", o.headless, "no window: fixed frame time, nothing shown");
  app.add_flag("--autoplay", o.autoplay, "play by itself with the automatic player's hint");
  app.add_flag("--cheats", o.cheats, "developers: a button on the level's header opens their panel");
  // An empty group name hides the flag from the help.
  app.add_flag("--first-frame", o.firstFrame, "print the steady clock at the end of the first frame and quit")
      ->group("");
  app.add_option("--script", o.script, "headless: run the commands of FILE (- for standard input)");
  app.add_option("--screenshot", o.screenshot, "headless: PNG of the last frame");
  app.add_option("--shots", o.shots,
                 "headless: folder for start, select, match1-4, shuffle, pause and won screenshots");
  std::string maxSeconds;
  app.add_option("--max-seconds", maxSeconds, "headless: game seconds before giving up (per level when scripted)");
  std::string size;
  app.add_option("--size", size, "WIDTHxHEIGHT of the window or the headless frame (default 540x960)");
  std::vector<std::string> codes;
  // The help text and the check draw on the same table, so a language added there is offered and
  // accepted together.
  for (const auto& l : Mahjong::Languages) codes.emplace_back(l.code);
  app.add_option("--lang", o.language, "language of the texts: " + fmt::format("{}", fmt::join(codes, ", ")))
      ->check(CLI::IsMember(codes));
  try {
    // The help signal is itself a ParseError in CLI11, so it is caught first; otherwise --help
    // would end as a bad argument.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return BadArgument(e.what());
  }
  o.pack = level[0];
  o.map = level[1];
  // Tells "--level 1 1" from no option at all, as both leave the same numbers.
  o.levelGiven = levelOpt->count() > 0;
  if (seedOpt->count() > 0) {
    uint64_t value = 0;
    if (!ParseSeed(seed, value)) return BadArgument("--seed: not a whole number from 0 to 2^64-1: " + seed);
    o.seed = value;
  }
  if (!maxSeconds.empty()) {
    try {
      size_t used = 0;
      const float v = std::stof(maxSeconds, &used);
      // A trailing unit is refused: for "10s" only 2 of 3 characters are used. The texts "inf" and
      // "nan" do convert, so they need the finite test, and what stof cannot convert throws into
      // the same handler.
      if (used != maxSeconds.size() || !std::isfinite(v) || v <= 0) throw std::invalid_argument(maxSeconds);
      o.maxSeconds = v;
    } catch (const std::exception&) {
      return BadArgument("--max-seconds: not a positive number of seconds: " + maxSeconds);
    }
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion exists to catch leftovers: "540x960" fills three values, "540x960p"
    // fills four and "540" only one. The count is tested first, so the sizes are compared only
    // once both were read.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 100 || h < 100 || w > 8192 ||
        h > 8192)
      return BadArgument("--size: not WIDTHxHEIGHT of 100 to 8192 pixels: " + size);
    o.width = w;
    o.height = h;
    o.sizeGiven = true;
  }
  if (!o.script.empty() && !o.headless) return BadArgument("--script needs --headless");
  // The shared generator is seeded before any mode starts; the seed also travels in the options to
  // the level flow or the main manager.
  if (o.seed) Mahjong::Utils::Rand().Seed(*o.seed);
  try {
    // Scripts branch off before the language switch below, because their runner passes the
    // language to the main manager itself.
    if (!o.script.empty()) {
      if (o.script == "-") return Lumora::RunScript(o, std::cin, std::cout);
      std::ifstream file(o.script);
      if (!file) return BadArgument("--script: cannot read " + o.script);
      return Lumora::RunScript(o, file, std::cout);
    }
    // Done here for both remaining modes, since RunHeadless does not look at the language option.
    if (!o.language.empty()) Localization::LocalizeUtils::Switch(Mahjong::FindLanguage(o.language)->language);
    if (o.headless) return Lumora::RunHeadless(o);
    return RunWindow(o);
  } catch (const std::exception& e) {
    std::cerr << "lumora: " << e.what() << "\n";
    return 3;
  }
}
