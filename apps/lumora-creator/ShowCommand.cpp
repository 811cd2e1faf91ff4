// lumora-creator show MAP [--json]: the map as the game reads it.
#include <fmt/format.h>

#include <iostream>

#include "MapInput.h"
#include "Subcommand.h"

namespace Creator {
namespace {

// Prints one map file, either as a single JSON object or as a readable listing. Run reads the map
// once through ReadMapArgument, which rejects bad input before anything is printed, and both forms
// come from that same MapData.
struct Options {
  std::string map;
  bool json = false;
};

int Run(const Options& options) {
  Mahjong::MapData map = ReadMapArgument(options.map);
  if (options.json) {
    std::cout << MapToJson(map).dump() << "\n";
    return ExitOk;
  }
  std::cout << fmt::format("{}: map {}, {} mode, fence door {}, {} tiles\n", options.map, map.mapId,
                           map.playMode == Mahjong::PlayMode::Collect ? "Collect" : "Classic",
                           Mahjong::ToString(map.fenceDir), map.tiles.size());
  std::cout << fmt::format("moveLimit {}, timeLimit {}, reward {}, stars {} {} {}\n", map.moveLimit, map.timeLimit,
                           map.reward, map.star1, map.star2, map.star3);
  std::cout << "tiles (x-y-layer|width-height|kind|objective-blocker-powerup), bottom layer first:\n";
  // The number printed is the tile's index in map.tiles, counted from 0, which is also its place
  // in the JSON tiles array.
  for (size_t i = 0; i < map.tiles.size(); ++i) std::cout << fmt::format("{:4}  {}\n", i, map.tiles[i].Log());
  return ExitOk;
}

// The parser fills the options after this function has returned, so they are shared with the
// returned callback rather than kept on the stack.
const CommandRegistration registration(10, [](CLI::App& app) -> std::function<int()> {
  auto options = std::make_shared<Options>();
  Subcommand sub(app, "show", "Print a map file as the game reads it (tiles ordered by layer)");
  sub.Add("MAP", options->map, "map file (- for standard input)").Required();
  sub.Flag("--json", options->json,
           "one JSON object: mapId, playMode, fenceDir, moveLimit, timeLimit, reward, star1..star3 and "
           "tiles [{x, y, l, w, h, type, objective, blocker, powerup}], special types by number (-1 none)");
  return [options] { return Run(*options); };
});

}  // namespace
}  // namespace Creator
