// lumora-creator import JSON OUT: a hand-written JSON map (the shape `show --json` prints) made
// into a map file, so designers can write tutorial maps with fixed faces.
#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "MapInput.h"
#include "Subcommand.h"
#include "board/TileUtils.h"
#include "data/FileIO.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

struct Options {
  std::string json;
  std::string out;
};

// What the game's rules refuse beyond the board's own checks: an odd count of dealt tiles (plain
// tiles and chameleons: the fence and the other animals are not paired) and a face kind no tile
// set draws.
std::optional<std::string> FindPairingProblem(const Mahjong::MapData& map) {
  using namespace Mahjong;
  int paired = 0;
  for (size_t i = 0; i < map.tiles.size(); ++i) {
    const TileData& t = map.tiles[i];
    if (t.objectiveType == ObjectiveType::FenceTile) continue;
    paired += t.objectiveType == ObjectiveType::None || t.objectiveType == ObjectiveType::CharmeleonTile;
    if (t.type < 0 || t.type >= TileUtils::MaxNormalTile())
      return fmt::format("tile {} at {}-{}-{}: kind {} is outside 0 to {}", i, t.gridX, t.gridY, t.gridL, t.type,
                         TileUtils::MaxNormalTile() - 1);
  }
  if (paired % 2 != 0) return fmt::format("{} dealt tiles (plain tiles and chameleons) cannot be paired", paired);
  return std::nullopt;
}

// Tiles above the bottom layer with no tile under any of their cells: legal, but seldom meant.
std::vector<size_t> TilesOnNothing(const Mahjong::MapData& map) {
  using Mahjong::Config;
  bool taken[Config::MaxLayer][Config::MaxWidth][Config::MaxHeight] = {};
  auto cells = [](const Mahjong::TileData& t, auto&& visit) {
    for (int x = std::max(t.gridX, 0); x < std::min(t.gridX + t.width, Config::MaxWidth); ++x)
      for (int y = std::max(t.gridY, 0); y < std::min(t.gridY + t.height, Config::MaxHeight); ++y) visit(x, y);
  };
  for (const auto& t : map.tiles)
    if (t.gridL >= 0 && t.gridL < Config::MaxLayer) cells(t, [&](int x, int y) { taken[t.gridL][x][y] = true; });
  std::vector<size_t> loose;
  for (size_t i = 0; i < map.tiles.size(); ++i) {
    const auto& t = map.tiles[i];
    if (t.gridL <= 0 || t.gridL >= Config::MaxLayer || t.objectiveType == Mahjong::ObjectiveType::FenceTile) continue;
    bool supported = false;
    cells(t, [&](int x, int y) { supported = supported || taken[t.gridL - 1][x][y]; });
    if (!supported) loose.push_back(i);
  }
  return loose;
}

int Run(const Options& options) {
  using namespace Mahjong::DataUtils;
  const std::string source = IsStdStream(options.json) ? "standard input" : options.json;
  Mahjong::MapData map;
  const std::vector<uint8_t> bytes = ReadInput(options.json);
  try {
    map = MapFromJson(nlohmann::json::parse(bytes.begin(), bytes.end()));
  } catch (const nlohmann::json::exception& e) {
    throw BadInput(fmt::format("{}: not JSON: {}", source, e.what()));
  } catch (const BadInput& e) {
    throw BadInput(fmt::format("{}: {}", source, e.what()));
  }
  if (auto problem = FindMapProblem(map)) throw BadInput(fmt::format("{}: {}", source, *problem));
  if (auto problem = FindPairingProblem(map)) throw BadInput(fmt::format("{}: {}", source, *problem));
  for (size_t i : TilesOnNothing(map)) {
    const auto& t = map.tiles[i];
    std::cerr << fmt::format("lumora-creator: warning: {}: tile {} at {}-{}-{} rests on nothing\n", source, i, t.gridX,
                             t.gridY, t.gridL);
  }
  WriteOutput(options.out, SaveTiles(ToExtraInfo(map), map.tiles));
  // With the map on standard output the note goes to standard error.
  (IsStdStream(options.out) ? std::cerr : std::cout)
      << fmt::format("{}: map {} with {} tiles written\n", IsStdStream(options.out) ? "standard output" : options.out,
                     map.mapId, map.tiles.size());
  return ExitOk;
}

const CommandRegistration registration(20, [](CLI::App& app) -> std::function<int()> {
  auto options = std::make_shared<Options>();
  Subcommand sub(app, "import",
                 "Write a JSON map (the object `show --json` prints) as a map file. Every key is optional and "
                 "reads as 0 when missing, as in a map file: a tile without \"objective\" is a panda (0), so "
                 "write -1 for none. Unknown keys, non-integers, tiles outside the 16x18x6 board or on "
                 "another tile, an odd count of dealt tiles (plain tiles and chameleons) and face kinds outside "
                 "the tile set are refused; tiles resting on nothing are warned about.");
  sub.Add("JSON", options->json, "the JSON map (- for standard input)").Required();
  sub.Add("OUT", options->out, "the map file to write, replaced whole (- for standard output)").Required();
  return [options] { return Run(*options); };
});

}  // namespace
}  // namespace Creator
