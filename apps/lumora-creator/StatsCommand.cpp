// lumora-creator stats [DATA_DIR] [--json]: what players did with each map, read from the game's
// analytics file (analytics/events.jsonl and its older file), beside the map's rating: plays,
// wins, star counts and median speed against the automatic player's win rate and the star
// times. Maps whose players stand furthest from the rating come first. Read-only.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include "Subcommand.h"
#include "creator/AiReport.h"
#include "creator/LevelEditorConfig.h"
#include "creator/WinRate.h"
#include "creator/Workers.h"
#include "data/AppDataFolder.h"
#include "data/MapFile.h"
#include "data/StarTable.h"

namespace Creator {
namespace {

// Compares how players did on each map with how the automatic player does. ReadEvents folds the
// lines of both analytics files into one MapStats per pack and map, Rate then adds the win rate
// from test plays and the star times, and Run sorts by the gap between the two win rates and
// prints a table or JSON. Figures that cannot be worked out stay empty optionals up to the output,
// where they become null or a dash, so they are never mistaken for zero.
struct StatsArgs {
  std::string dataDir;
  int plays = Mahjong::LevelEditorConfig::DefaultTestPlays;
  uint64_t seed = 1;
  int threads = 0;
  bool json = false;
};

// Counts for one map, filled in two passes: ReadEvents sets the players' side, Rate the two
// optionals. The figures below are computed on demand and so follow the fields.
struct MapStats {
  int pack = 0, map = 0;
  int plays = 0, wins = 0;
  // Wins by star count, 0 to 3. The sum can be lower than wins, as a win without a readable star
  // count is left out.
  std::array<int, 4> stars{};
  std::vector<double> speeds;
  std::optional<double> ratedWinRate;
  std::optional<Mahjong::StarValues> starTimes;

  std::optional<double> PlayerWinRate() const {
    // Starts and ends are counted from separate lines, so wins can exceed plays: 2 wins over 1
    // play are capped at 1.0, while 3 over 4 give 0.75.
    return plays > 0 ? std::optional<double>(std::min(1.0, double(wins) / plays)) : std::nullopt;
  }
  // Positive when players win more often than the automatic player: 0.40 against a rated 0.55
  // gives -0.15. Empty when either side is missing.
  std::optional<double> Gap() const {
    const auto players = PlayerWinRate();
    return players && ratedWinRate ? std::optional<double>(*players - *ratedWinRate) : std::nullopt;
  }
  std::optional<double> MedianSpeed() const {
    if (speeds.empty()) return std::nullopt;
    // Sorts a copy, as the method is const. Speeds 1, 2, 4, 9 have mid 2 and give (2 + 4) / 2 = 3;
    // with three values the middle one is taken.
    auto sorted = speeds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  }
};

// The value of a typed parameter [KEY, TYPE, VALUE], or null.
const nlohmann::json* Param(const nlohmann::json& line, std::string_view key) {
  // The pointer returned points into line, so it is valid only as long as that line's JSON is.
  const auto params = line.find("params");
  if (params == line.end() || !params->is_array()) return nullptr;
  for (const auto& p : *params)
    if (p.is_array() && p.size() == 3 && p[0] == key) return &p[2];
  return nullptr;
}

std::optional<std::pair<int, int>> LevelOf(const nlohmann::json& line) {
  const auto* id = Param(line, "level_ID");
  if (!id || !id->is_string()) return std::nullopt;
  int pack = 0, map = 0;
  char tail = 0;
  // The extra %c catches trailing text: "3_12" converts two values and is accepted, "3_12x"
  // converts three and "3" only one, so both are refused.
  if (std::sscanf(id->get<std::string>().c_str(), "%d_%d%c", &pack, &map, &tail) != 2) return std::nullopt;
  return std::pair{pack, map};
}

int ReadEvents(const std::filesystem::path& file, std::map<std::pair<int, int>, MapStats>& stats) {
  std::ifstream in(file);
  int damaged = 0;
  for (std::string text; std::getline(in, text);) {
    if (text.empty()) continue;
    // With exceptions turned off, a broken line comes back as a discarded value and costs only
    // itself, not the rest of the file.
    const auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object() || !line.contains("event")) {
      ++damaged;
      continue;
    }
    const std::string event = line["event"].is_string() ? line["event"].get<std::string>() : "";
    // Other events are passed over without being counted as damaged.
    if (event != "start_level" && event != "end_level") continue;
    const auto level = LevelOf(line);
    if (!level) {
      ++damaged;
      continue;
    }
    // Creates the entry on the level's first event; later lines, from either file, add to the same
    // one.
    auto& s = stats[*level];
    s.pack = level->first;
    s.map = level->second;
    if (event == "start_level") {
      ++s.plays;
      continue;
    }
    ++s.wins;
    const auto* star = Param(line, "stars");
    // Stays -1 when the parameter is absent, not a string or not a number, which the range check
    // below then drops.
    int stars = -1;
    if (star && star->is_string()) std::sscanf(star->get<std::string>().c_str(), "%d", &stars);
    if (stars >= 0 && stars <= 3) ++s.stars[std::size_t(stars)];
    if (const auto* speed = Param(line, "speed"); speed && speed->is_number()) s.speeds.push_back(speed->get<double>());
  }
  return damaged;
}

// The packaged map's rating and star times; left empty (with a note) when the map is not shipped.
void Rate(MapStats& s, const StatsArgs& a, Mahjong::Workers& workers, int index) {
  try {
    const auto map = Mahjong::DataUtils::LoadMap(s.pack, s.map);
    // index varies the seed from map to map, so the rating depends on the map's place in the list
    // as well as on --seed.
    const auto info =
        workers.TestWinRate(map, int(map.tiles.size()), a.plays, Mahjong::WinRate::PlaySeed(a.seed, index));
    s.ratedWinRate = Mahjong::MakeAiReport(info, a.plays).ratio;
    s.starTimes = Mahjong::DataUtils::LoadStar(s.pack, s.map);
  } catch (const std::exception& e) {
    // A map that cannot be loaded is reported and the run goes on, so one absent file does not
    // cost the whole table.
    std::cerr << fmt::format("lumora-creator: map {}_{} is not rated: {}\n", s.pack, s.map, e.what());
  }
}

nlohmann::json Figure(const std::optional<double>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); }

std::string Text(const std::optional<double>& v, const char* format = "{:.2f}") {
  // The format is a parameter and not a compile-time constant, so fmt needs it wrapped in runtime.
  return v ? fmt::format(fmt::runtime(format), *v) : "-";
}

int Run(const StatsArgs& a) {
  const std::filesystem::path folder = a.dataDir.empty() ? Mahjong::AppDataFolder() : std::filesystem::path(a.dataDir);
  const auto current = folder / "analytics" / "events.jsonl";
  const auto older = folder / "analytics" / "events.jsonl.1";
  std::error_code ec;
  // Either file is enough; only when both are absent is there nothing to read.
  if (!std::filesystem::is_regular_file(current, ec) && !std::filesystem::is_regular_file(older, ec))
    throw BadInput(fmt::format("{}: no analytics file (analytics/events.jsonl)", folder.string()));
  std::map<std::pair<int, int>, MapStats> byMap;
  int damaged = 0;
  // Both files add to the same byMap, so a level started in the older file and finished in the
  // current one still has both events counted.
  for (const auto& file : {older, current})
    if (std::filesystem::is_regular_file(file, ec)) damaged += ReadEvents(file, byMap);
  if (damaged) std::cerr << fmt::format("lumora-creator: {} damaged analytics lines skipped\n", damaged);

  std::vector<MapStats> maps;
  for (auto& [key, s] : byMap) maps.push_back(std::move(s));
  Mahjong::Workers workers(a.threads);
  // Rated before sorting, while the list is still in pack and map order, so the same events and
  // seed give each map the same index again.
  for (std::size_t i = 0; i < maps.size(); ++i) Rate(maps[i], a, workers, int(i));
  // Largest distance first, whatever its sign: -0.40 comes before +0.30. Maps without a gap go
  // last, and the stable sort keeps ties in pack and map order.
  std::stable_sort(maps.begin(), maps.end(), [](const MapStats& x, const MapStats& y) {
    const auto gx = x.Gap(), gy = y.Gap();
    if (gx.has_value() != gy.has_value()) return gx.has_value();
    return gx && std::abs(*gx) > std::abs(*gy);
  });

  if (a.json) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& s : maps) {
      nlohmann::ordered_json o;
      o["level"] = fmt::format("{}_{}", s.pack, s.map);
      o["pack"] = s.pack;
      o["map"] = s.map;
      o["plays"] = s.plays;
      o["wins"] = s.wins;
      o["stars"] = s.stars;
      o["medianSpeed"] = Figure(s.MedianSpeed());
      o["playerWinRate"] = Figure(s.PlayerWinRate());
      o["ratedWinRate"] = Figure(s.ratedWinRate);
      o["gap"] = Figure(s.Gap());
      if (s.starTimes)
        o["starTimes"] = {{"star1", s.starTimes->star1},
                          {"star2", s.starTimes->star2},
                          {"star3", s.starTimes->star3},
                          {"max", s.starTimes->max}};
      else
        o["starTimes"] = nullptr;
      out.push_back(std::move(o));
    }
    std::cout << out.dump(2) << '\n';
    return ExitOk;
  }
  // Only the text form needs this case, as the JSON form has already printed an empty array.
  if (maps.empty()) {
    std::cout << "no plays recorded in " << folder.string() << '\n';
    return ExitOk;
  }
  std::cout << fmt::format("{:<8}{:>6}{:>6}  {:<13}{:>8}  {:>8}{:>8}{:>8}  {}\n", "map", "plays", "wins",
                           "stars 0/1/2/3", "speed", "players", "rated", "gap", "star times 1/2/3 (budget)");
  for (const auto& s : maps) {
    const std::string times = s.starTimes ? fmt::format("{}/{}/{} ({})", s.starTimes->star1, s.starTimes->star2,
                                                        s.starTimes->star3, s.starTimes->max)
                                          : "-";
    std::cout << fmt::format(
        "{:<8}{:>6}{:>6}  {:<13}{:>8}  {:>8}{:>8}{:>8}  {}\n", fmt::format("{}_{}", s.pack, s.map), s.plays, s.wins,
        fmt::format("{}/{}/{}/{}", s.stars[0], s.stars[1], s.stars[2], s.stars[3]), Text(s.MedianSpeed(), "{:.1f}"),
        Text(s.PlayerWinRate()), Text(s.ratedWinRate), Text(s.Gap(), "{:+.2f}"), times);
  }
  return ExitOk;
}

const CommandRegistration registration(41, [](CLI::App& app) {
  auto args = std::make_shared<StatsArgs>();
  Subcommand cmd(app, "stats",
                 "Players' plays, wins, stars and speed per map from the analytics file, beside each map's rating");
  cmd.Add("data_dir", args->dataDir, "The game's data folder (default: LUMORA_DATA_DIR or the per-user one)");
  cmd.Add("--plays", args->plays, "Plays of the automatic player per map").Range(1, INT_MAX);
  cmd.Add("--seed", args->seed, "Seed of the automatic player's plays").Seed();
  cmd.Threads(args->threads);
  cmd.Flag("--json", args->json, "One JSON object per map, in a JSON array");
  return [args] {
    UseGameConfig();
    return Run(*args);
  };
});

}  // namespace
}  // namespace Creator
