// lumora-creator test: the AI test of map files.

#include <climits>
#include <iostream>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Subcommand.h"
#include "creator/AiReport.h"
#include "creator/LevelEditorConfig.h"
#include "creator/ProgressBar.h"
#include "creator/Workers.h"
#include "data/FileIO.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

// The initial values are the defaults: the parser leaves a variable alone when its option is not
// given.
struct TestArgs {
  std::vector<std::string> maps;
  int plays = Mahjong::LevelEditorConfig::DefaultTestPlays;
  uint64_t seed = 1;
  int threads = 0;
  bool json = false;
};

// A figure that does not exist becomes JSON null, so a reader can tell it from a measured 0.
nlohmann::json Figure(const std::optional<double>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); }

int Run(const TestArgs& a) {
  std::vector<Mahjong::MapData> maps;
  // Every map is loaded before the first play, so one bad file among many ends the command as bad
  // input without any time spent on testing.
  for (const auto& path : a.maps) {
    try {
      maps.push_back(Mahjong::DataUtils::LoadMap(std::filesystem::path(path)));
    } catch (const std::exception& e) {
      throw BadInput(e.what());
    }
  }
  Mahjong::Workers workers(a.threads);
  std::vector<Mahjong::AiReport> results;
  {
    // One step of the bar is one play: 3 maps at 1000 plays make 3000. The surrounding block
    // destroys the bar before the results are printed, and it draws on stderr, which keeps stdout
    // clear for the JSON.
    Mahjong::ProgressBar bar("test", static_cast<long>(maps.size()) * a.plays, std::cerr,
                             Mahjong::ProgressBar::IsTerminal(std::cerr));
    for (size_t i = 0; i < maps.size(); ++i) {
      const auto& map = maps[i];
      // The map's position on the command line goes into its play seed together with --seed, so
      // repeating a run means giving the same maps in the same order.
      auto info =
          workers.TestWinRate(map, static_cast<int>(map.tiles.size()), a.plays,
                              Mahjong::WinRate::PlaySeed(a.seed, static_cast<int>(i)), [&](int n) { bar.Advance(n); });
      results.push_back(Mahjong::MakeAiReport(info, a.plays));
    }
  }
  if (a.json) {
    auto out = nlohmann::json::array();
    for (size_t i = 0; i < maps.size(); ++i) {
      const auto& r = results[i];
      // Entries follow the order of the command line. The move and tile figures are taken over
      // wins, so without a win they are null, which also keeps the average from dividing by zero.
      // With totalTile 150 and totalWin 4 the average is 37.5.
      out.push_back({{"map", a.maps[i]},
                     {"plays", r.plays},
                     {"wins", r.info.totalWin},
                     {"winRate", r.ratio},
                     {"unsolvable", r.info.unsolvable},
                     {"unsolvedDeals", r.info.unsolvedDeals},
                     {"tiles", maps[i].tiles.size()},
                     {"time", {{"min", Figure(r.minTime)}, {"max", Figure(r.maxTime)}, {"avg", Figure(r.avgTime)}}},
                     {"move",
                      {{"min", r.info.totalWin ? nlohmann::json(r.info.minMove) : nlohmann::json(nullptr)},
                       {"max", r.info.totalWin ? nlohmann::json(r.info.maxMove) : nlohmann::json(nullptr)},
                       {"avg", Figure(r.avgMove)}}},
                     {"tilesRemoved",
                      {{"min", r.info.totalWin ? nlohmann::json(r.info.minTile) : nlohmann::json(nullptr)},
                       {"max", r.info.totalWin ? nlohmann::json(r.info.maxTile) : nlohmann::json(nullptr)},
                       {"avg", r.info.totalWin ? nlohmann::json(static_cast<double>(r.info.totalTile) / r.info.totalWin)
                                               : nlohmann::json(nullptr)}}}});
    }
    std::cout << out.dump(2) << '\n';
    return ExitOk;
  }
  for (size_t i = 0; i < maps.size(); ++i) {
    std::cout << a.maps[i] << '\n' << Mahjong::AiReportText(results[i]) << '\n';
    // A layout that cannot be cleared is a finding of the test, not a failure of it: the status
    // stays ExitOk.
    if (results[i].info.unsolvable) std::cout << "  (no deal of this layout can be cleared)\n";
    if (i + 1 < maps.size()) std::cout << '\n';
  }
  return ExitOk;
}

// The arguments are shared because they are bound here but read after parsing, when this function
// has returned; the returned lambda keeps them alive. The game's settings are loaded first in that
// lambda, before any map is played.
const CommandRegistration registration(21, [](CLI::App& app) {
  auto args = std::make_shared<TestArgs>();
  Subcommand cmd(app, "test", "AI test of map files: win rate of the random player, time and move figures");
  cmd.Add("maps", args->maps, "Map files").Required();
  cmd.Add("--plays", args->plays, "Plays per map").Range(1, INT_MAX);
  cmd.Add("--seed", args->seed, "Seed of the plays").Seed();
  cmd.Threads(args->threads);
  cmd.Flag("--json", args->json, "Write the results as JSON");
  return [args] {
    UseGameConfig();
    return Run(*args);
  };
});

}  // namespace
}  // namespace Creator
