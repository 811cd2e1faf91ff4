// lumora-creator deal MAP [--seed N] [--json]: the level start's deal of the face kinds, as the
// game runs it (search on a worker thread, 1000 ms limit), on a board without views.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "Command.h"
#include "MapInput.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/Utils.h"

namespace Creator {
namespace {

struct Options {
  std::string map;
  std::optional<uint64_t> seed;
  bool json = false;
};

int Run(const Options& options) {
  Mahjong::MapData map = ReadMapArgument(options.map);
  const uint64_t seed = SeedOrRandom(options.seed);
  ViewlessBoard board;

  Mahjong::LevelStartDeal deal(map, board.tiles, &board.pool, true);
  deal.Start(Mahjong::GameUtils::MaxTimeCheck, seed);
  while (!deal.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  deal.Finish();

  std::vector<int> kinds;
  for (const Mahjong::TileData& t : map.tiles) kinds.push_back(t.type);
  // The chameleon hand-over draws from this thread's source; seeded so a run repeats.
  Mahjong::Utils::Rand().Seed(seed);
  Mahjong::BotController bot;
  const bool smartClears = bot.PlaySmart(board.tiles);

  if (options.json) {
    nlohmann::ordered_json out = {
        {"kinds", kinds}, {"ms", deal.ElapsedMs()}, {"outOfTime", deal.OutOfTime()}, {"smartClears", smartClears}};
    std::cout << out.dump() << "\n";
    return ExitOk;
  }
  std::cout << fmt::format("{}: {} tiles dealt in {:.1f} ms with seed {}{}\n", options.map, map.tiles.size(),
                           deal.ElapsedMs(), seed,
                           deal.OutOfTime() ? ", out of time: the deal passed only the layer checks" : "");
  std::cout << fmt::format("kinds in map order: {}\n", fmt::join(kinds, " "));
  std::cout << fmt::format("the smart player {} the dealt board\n", smartClears ? "clears" : "does not clear");
  return ExitOk;
}

const CommandRegistration registration(30, [](CLI::App& app) -> std::function<int()> {
  auto options = std::make_shared<Options>();
  CLI::App* sub =
      app.add_subcommand("deal",
                         "Deal the face kinds as a level start does (worker thread, 1000 ms limit) on a board without "
                         "views; print the kinds, the time taken, whether it ran out of time and whether the smart "
                         "player clears the deal");
  sub->add_option("MAP", options->map, "map file")->required();
  sub->add_option("--seed", options->seed, "seed of the random source, for a repeatable deal")->check(SeedNumber);
  sub->add_flag("--json", options->json, "one JSON object {kinds, ms, outOfTime, smartClears}");
  return [options] {
    UseGameConfig();
    return Run(*options);
  };
});

}  // namespace
}  // namespace Creator
