// lumora-creator import JSON OUT: a hand-written JSON map (the shape `show --json` prints) made
// into a map file, so designers can write tutorial maps with fixed faces.
#include <fmt/format.h>

#include <iostream>

#include "Command.h"
#include "MapInput.h"
#include "data/FileIO.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

struct Options {
  std::string json;
  std::string out;
};

int Run(const Options& options) {
  using namespace Mahjong::DataUtils;
  Mahjong::MapData map;
  try {
    std::vector<uint8_t> bytes = LoadFile(options.json);
    map = MapFromJson(nlohmann::json::parse(bytes.begin(), bytes.end()));
  } catch (const FileError& e) {
    throw BadInput(e.what());
  } catch (const nlohmann::json::exception& e) {
    throw BadInput(fmt::format("{}: not JSON: {}", options.json, e.what()));
  } catch (const BadInput& e) {
    throw BadInput(fmt::format("{}: {}", options.json, e.what()));
  }
  if (auto problem = FindMapProblem(map)) throw BadInput(fmt::format("{}: {}", options.json, *problem));
  try {
    SaveTiles(std::filesystem::path(options.out), ToExtraInfo(map), map.tiles);
  } catch (const FileError& e) {
    throw BadInput(e.what());
  }
  std::cout << fmt::format("{}: map {} with {} tiles written\n", options.out, map.mapId, map.tiles.size());
  return ExitOk;
}

const CommandRegistration registration(20, [](CLI::App& app) -> std::function<int()> {
  auto options = std::make_shared<Options>();
  CLI::App* sub =
      app.add_subcommand("import",
                         "Write a JSON map (the object `show --json` prints) as a map file. Every key is optional and "
                         "reads as 0 when missing, as in a map file: a tile without \"objective\" is a panda (0), so "
                         "write -1 for none. Unknown keys, non-integers, tiles outside the 16x18x6 board or on "
                         "another tile are refused.");
  sub->add_option("JSON", options->json, "the JSON map")->required();
  sub->add_option("OUT", options->out, "the map file to write (replaced whole)")->required();
  return [options] { return Run(*options); };
});

}  // namespace
}  // namespace Creator
