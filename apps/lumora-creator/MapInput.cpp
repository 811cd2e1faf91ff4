/*
 * Turns a command's map argument into bytes or a MapData, and a MapData into JSON and back, with
 * "-" standing for the standard streams. ReadMapArgument goes through ReadInput only for "-" and
 * otherwise hands the path to LoadMap. MapFromJson reads the keys that MapToJson writes, so the
 * two and the key lists must change together. It checks the JSON's shape and number ranges but not
 * the rules of the board, which import tests afterwards. Input that cannot be used is reported as
 * BadInput.
 */
#include "MapInput.h"

#include <fmt/format.h>

#include <iostream>
#include <iterator>
#include <limits>
#include <random>
#include <set>

#include "Subcommand.h"
#include "data/FileIO.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

using nlohmann::json;

// A key that MapToJson writes but this list lacks would make import refuse the output of
// MapToJson.
const char* const kMapKeys[] = {"mapId",  "playMode", "fenceDir", "moveLimit", "timeLimit",
                                "reward", "star1",    "star2",    "star3",     "tiles"};
const char* const kTileKeys[] = {"x", "y", "l", "w", "h", "type", "objective", "blocker", "powerup"};

// N is deduced from the array, so a key added to a list needs no count changed here.
template <size_t N>
std::string KeyList(const char* const (&keys)[N]) {
  std::string list;
  for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(keys[i]);
  return list;
}

// Without this check a misspelt key would be ignored and the real one would read as 0. The where
// prefix is empty for the map itself and "tile 3: " for a tile.
template <size_t N>
void RefuseUnknownKeys(const json& object, const char* const (&keys)[N], const std::string& where) {
  std::set<std::string> known(std::begin(keys), std::end(keys));
  for (const auto& item : object.items())
    if (!known.count(item.key()))
      throw BadInput(fmt::format("{}unknown key \"{}\" (keys: {})", where, item.key(), KeyList(keys)));
}

// An absent key reads as 0, but a key that is present must hold an integer: null, 1.0 and "5" are
// refused.
int IntAt(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return 0;
  // Unsigned values are compared as uint64_t, because 18446744073709551615 read as int64_t would
  // become -1 and pass. The signed branch tests both ends of the range.
  const bool fits = it->is_number_integer() &&
                    (it->is_number_unsigned() ? it->get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                              : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                    it->get<int64_t>() <= std::numeric_limits<int32_t>::max());
  if (!fits) throw BadInput(fmt::format("{}\"{}\" must be a 32-bit integer, not {}", where, key, it->dump()));
  return it->get<int>();
}

}  // namespace

// Only the exact text "-" counts, so a file of that name can still be reached as "./-".
bool IsStdStream(const std::string& path) { return path == "-"; }

std::vector<uint8_t> ReadInput(const std::string& path) {
  if (!IsStdStream(path)) {
    try {
      return Mahjong::DataUtils::LoadFile(path);
    } catch (const Mahjong::DataUtils::FileError& e) {
      throw BadInput(e.what());
    }
  }
  // istreambuf_iterator takes the raw characters and skips no whitespace, which a binary map
  // needs. The extra parentheses keep the line from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  // Reaching the end of the input is not an error, so bad() is tested and not fail(). Empty input
  // returns an empty vector.
  if (std::cin.bad()) throw BadInput("standard input: cannot be read");
  return bytes;
}

void WriteOutput(const std::string& path, std::span<const uint8_t> bytes) {
  if (!IsStdStream(path)) {
    try {
      Mahjong::DataUtils::WriteToFile(path, bytes);
    } catch (const Mahjong::DataUtils::FileError& e) {
      throw BadInput(e.what());
    }
    return;
  }
  std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the test, since an error on buffered output may show only when the buffer is
  // written out.
  std::cout.flush();
  if (!std::cout) throw std::runtime_error("standard output: cannot be written");
}

Mahjong::MapData ReadMapArgument(const std::string& path) {
  try {
    // The vector from ReadInput is a temporary that lives until the end of this full expression,
    // so the span stays valid while LoadMap runs.
    if (IsStdStream(path)) return Mahjong::DataUtils::LoadMap(std::span<const uint8_t>(ReadInput(path)));
    return Mahjong::DataUtils::LoadMap(std::filesystem::path(path));
  } catch (const Mahjong::DataUtils::FileError& e) {
    throw BadInput(e.what());
  } catch (const Mahjong::DataUtils::MapFileError& e) {
    // Uses reason() so that the message can name standard input as its source.
    if (IsStdStream(path)) throw BadInput(fmt::format("standard input: {}", e.reason()));
    throw BadInput(e.what());
  }
}

// Enums are written as their numbers, the form MapFromJson reads back, and ordered_json keeps the
// keys in the order they are added.
nlohmann::ordered_json MapToJson(const Mahjong::MapData& map) {
  nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
  for (const Mahjong::TileData& t : map.tiles) {
    tiles.push_back({{"x", t.gridX},
                     {"y", t.gridY},
                     {"l", t.gridL},
                     {"w", t.width},
                     {"h", t.height},
                     {"type", t.type},
                     {"objective", static_cast<int>(t.objectiveType)},
                     {"blocker", static_cast<int>(t.blockerType)},
                     {"powerup", static_cast<int>(t.powerupType)}});
  }
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["mapId"] = map.mapId;
  out["playMode"] = static_cast<int>(map.playMode);
  out["fenceDir"] = static_cast<int>(map.fenceDir);
  out["moveLimit"] = map.moveLimit;
  out["timeLimit"] = map.timeLimit;
  out["reward"] = map.reward;
  out["star1"] = map.star1;
  out["star2"] = map.star2;
  out["star3"] = map.star3;
  out["tiles"] = std::move(tiles);
  return out;
}

// Enum fields take the number as written, with no test here that it names an enumerator.
Mahjong::MapData MapFromJson(const json& in) {
  if (!in.is_object()) throw BadInput("the map must be a JSON object");
  RefuseUnknownKeys(in, kMapKeys, "");
  Mahjong::MapData map;
  map.mapId = IntAt(in, "mapId", "");
  map.playMode = static_cast<Mahjong::PlayMode>(IntAt(in, "playMode", ""));
  map.fenceDir = static_cast<Mahjong::Direction>(IntAt(in, "fenceDir", ""));
  map.moveLimit = IntAt(in, "moveLimit", "");
  map.timeLimit = IntAt(in, "timeLimit", "");
  map.reward = IntAt(in, "reward", "");
  map.star1 = IntAt(in, "star1", "");
  map.star2 = IntAt(in, "star2", "");
  map.star3 = IntAt(in, "star3", "");
  auto tiles = in.find("tiles");
  // No "tiles" key gives a map without tiles, in line with numbers reading as 0 when absent.
  if (tiles == in.end()) return map;
  if (!tiles->is_array()) throw BadInput(fmt::format("\"tiles\" must be an array, not {}", tiles->dump()));
  for (size_t i = 0; i < tiles->size(); ++i) {
    const json& t = (*tiles)[i];
    const std::string where = fmt::format("tile {}: ", i);
    if (!t.is_object()) throw BadInput(fmt::format("{}must be an object, not {}", where, t.dump()));
    RefuseUnknownKeys(t, kTileKeys, where);
    // The constructor takes width and height before the layer, unlike the order of the JSON keys.
    // These are all ints, so a swap would compile unnoticed.
    map.tiles.emplace_back(IntAt(t, "x", where), IntAt(t, "y", where), IntAt(t, "w", where), IntAt(t, "h", where),
                           IntAt(t, "l", where), IntAt(t, "type", where),
                           static_cast<Mahjong::ObjectiveType>(IntAt(t, "objective", where)),
                           static_cast<Mahjong::BlockerType>(IntAt(t, "blocker", where)),
                           static_cast<Mahjong::PowerupType>(IntAt(t, "powerup", where)), true, 0);
  }
  return map;
}

uint64_t SeedOrRandom(const std::optional<uint64_t>& seed) {
  if (seed) return *seed;
  std::random_device device;
  // Two 32-bit draws fill the two halves. The cast comes before the shift, since shifting a 32-bit
  // value by 32 is undefined.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace Creator
