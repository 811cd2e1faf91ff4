// lumora-creator deal MAP [--seed N] [--json]: the level start's deal of the face kinds, as the
// game runs it (search on a worker thread, 1000 ms limit), on a board without views.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "MapInput.h"
#include "Subcommand.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/TileUtils.h"
#include "board/Utils.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

struct Options {
  std::string map;
  std::optional<uint64_t> seed;
  bool json = false;
  bool names = false;
  std::string out;
};

// The plain kinds in the tile set's order: three suits 1 to 9, the winds, the dragons, then the
// flowers and the seasons (any two of one group match).
std::string KindName(int kind) {
  static const char* const honours[] = {"east", "south", "west", "north", "red", "green", "white"};
  static const char* const groups[] = {"plum",   "orchid", "bamboo", "chrysanthemum",
                                       "spring", "summer", "autumn", "winter"};
  using Mahjong::TileUtils;
  if (TileUtils::MaxSingleIndex == 34 && TileUtils::MaxGroup1Index == 4 && TileUtils::MaxGroup2Index == 4) {
    static const char* const suits[] = {"char", "bamboo", "circle"};
    if (kind >= 0 && kind < 27) return fmt::format("{}{}", suits[kind / 9], kind % 9 + 1);
    if (kind >= 27 && kind < 34) return honours[kind - 27];
    if (kind >= 34 && kind < 42) return groups[kind - 34];
  }
  return fmt::format("kind{}", kind);
}

int Run(const Options& options) {
  Mahjong::MapData map = ReadMapArgument(options.map);
  const uint64_t seed = SeedOrRandom(options.seed);
  ViewlessBoard board;

  Mahjong::LevelStartDeal deal(map, board.tiles, &board.pool, true);
  deal.Start(Mahjong::GameUtils::MaxTimeCheck, seed);
  while (!deal.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  deal.Finish();

  std::vector<int> kinds;
  std::vector<std::string> names;
  for (const Mahjong::TileData& t : map.tiles) {
    kinds.push_back(t.type);
    names.push_back(t.objectiveType == Mahjong::ObjectiveType::None ? KindName(t.type)
                                                                    : std::string(Mahjong::ToString(t.objectiveType)));
  }
  // The dealt faces as a map file, so that solve, show or the editor can take this very deal.
  if (!options.out.empty())
    WriteOutput(options.out, Mahjong::DataUtils::SaveTiles(Mahjong::DataUtils::ToExtraInfo(map), map.tiles));
  std::ostream& text = IsStdStream(options.out) ? std::cerr : std::cout;
  // The chameleon hand-over draws from this thread's source; seeded so a run repeats.
  Mahjong::Utils::Rand().Seed(seed);
  Mahjong::BotController bot;
  const bool smartClears = bot.PlaySmart(board.tiles);

  if (options.json) {
    nlohmann::ordered_json out = {
        {"kinds", kinds}, {"ms", deal.ElapsedMs()}, {"outOfTime", deal.OutOfTime()}, {"smartClears", smartClears}};
    if (options.names) out["names"] = names;
    text << out.dump() << "\n";
    return ExitOk;
  }
  text << fmt::format("{}: {} tiles dealt in {:.1f} ms with seed {}{}\n", options.map, map.tiles.size(),
                      deal.ElapsedMs(), seed,
                      deal.OutOfTime() ? ", out of time: the deal passed only the layer checks" : "");
  if (options.names) {
    text << fmt::format("kinds in map order: {}\n", fmt::join(names, " "));
  } else {
    text << fmt::format("kinds in map order: {}\n", fmt::join(kinds, " "));
  }
  if (!options.out.empty())
    text << fmt::format("dealt map written to {}\n", IsStdStream(options.out) ? "standard output" : options.out);
  text << fmt::format("the smart player {} the dealt board\n", smartClears ? "clears" : "does not clear");
  return ExitOk;
}

const CommandRegistration registration(30, [](CLI::App& app) -> std::function<int()> {
  auto options = std::make_shared<Options>();
  Subcommand sub(app, "deal",
                 "Deal the face kinds as a level start does (worker thread, 1000 ms limit) on a board without "
                 "views; print the kinds, the time taken, whether it ran out of time and whether the smart "
                 "player clears the deal");
  sub.Add("MAP", options->map, "map file").Required();
  sub.Add("--seed", options->seed, "seed of the random source, for a repeatable deal").Seed();
  sub.Flag("--json", options->json, "one JSON object {kinds, ms, outOfTime, smartClears} (with --names: names)");
  sub.Flag("--names", options->names,
           "name the kinds (char1..9, bamboo1..9, circle1..9, winds, dragons, flowers, "
           "seasons; animals by name)");
  sub.Add("--out", options->out, "write the dealt map as a map file (- for standard output)");
  return [options] {
    UseGameConfig();
    return Run(*options);
  };
});

}  // namespace
}  // namespace Creator
