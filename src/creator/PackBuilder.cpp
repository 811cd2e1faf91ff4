/*
 * Chooses which generated map ships for a sheet row and turns play test figures into star lines.
 * PickMap drives the choice: file names give the candidates, FindShippingProblem rejects unfit
 * layouts, and ClearedLevelStarts counts how many seeded searches end in a board the bot clears.
 * Each simulation builds its own board, pool and tile controller and clears the tiles before
 * returning. The thread's random generator is shared state, so SearchFindsClearedDeal puts it back
 * after use.
 */
#include "creator/PackBuilder.h"

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/Utils.h"
#include "creator/MapSummary.h"
#include "data/MapFile.h"

namespace Mahjong {

// A pack below 1 counts as pack 1. Pack 3 gives 3.0 - 0.4 = 2.6.
double StarPace(int pack) { return std::max(2.0, 3.0 - 0.2 * (std::max(pack, 1) - 1)); }

StarLine ComputeStars(const TestInfo& info, int plays, int pack, float matchedTilesScore) {
  const double r = plays > 0 ? static_cast<double>(info.totalWin) / plays : 0.0;
  // Example for pack 1: 10 plays, 8 wins and 640 tiles give r = 0.8, 40 pairs and a pace of 3 +
  // 0.4 = 3.4. Without a win there are 0 pairs, and the whole line comes out as 0.
  const double pairs = info.totalWin > 0 ? static_cast<double>(info.totalTile) / info.totalWin / 2.0 : 0.0;
  const double pace = StarPace(pack) + 2.0 * (1.0 - r);
  StarLine s;
  // 40 pairs at 5.1 s make 204, rounded up to 205. The small subtraction keeps a product that
  // floating point leaves just above a multiple of 5 from gaining another 5 s.
  s.max = static_cast<int>(std::ceil(pairs * 1.5 * pace / 5.0 - 1e-9) * 5.0);
  // Reads s.max, which must be set first. With a score of 1 s a pair the example gives 205 - 204 +
  // 40 = 41, then 75 and 109.
  auto left = [&](double p) { return static_cast<int>(std::lround(s.max - pairs * p + pairs * matchedTilesScore)); };
  s.star1 = left(1.5 * pace);
  s.star2 = left(1.25 * pace);
  s.star3 = left(pace);
  return s;
}

std::string StarTableText(const std::vector<StarLine>& lines) {
  std::string text = "map,star1,star2,star3,max\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    const StarLine& s = lines[i];
    // The map number is the position in the vector, so the lines must come in map order.
    text += fmt::format("{},{},{},{},{}\n", i + 1, s.star1, s.star2, s.star3, s.max);
  }
  return text;
}

std::optional<std::string> FindShippingProblem(const MapData& map, bool tutorial) {
  int dealtPerLayer[Config::MaxLayer] = {};
  bool hasLayer[Config::MaxLayer] = {};
  int dealt = 0, animals = 0;
  for (const TileData& t : map.tiles) {
    // Must come before the layer is used as an index into the two arrays.
    if (t.gridL < 0 || t.gridL >= Config::MaxLayer) return fmt::format("tile {} lies outside the layers", t.Log());
    hasLayer[t.gridL] = true;
    // Plain tiles and chameleons count as dealt. A chameleon also counts as an animal below, while
    // a fence tile counts as neither.
    if (t.objectiveType == ObjectiveType::None || t.objectiveType == ObjectiveType::CharmeleonTile) {
      ++dealt;
      ++dealtPerLayer[t.gridL];
    }
    if (t.objectiveType != ObjectiveType::None && t.objectiveType != ObjectiveType::FenceTile) ++animals;
  }
  for (int l = 0; l < Config::MaxLayer; ++l) {
    // Layers without tiles pass. A layer may hold an odd number such as 3, because only the total
    // over all layers has to be even.
    if (hasLayer[l] && dealtPerLayer[l] < 2) return fmt::format("layer {} holds no dealt pair", l);
  }
  if (dealt % 2 != 0) return fmt::format("{} dealt tiles cannot be paired", dealt);
  if (map.playMode == PlayMode::Collect && animals == 0)
    return std::string("a Collect map without animals is won at once");
  if (tutorial) {
    BoardController board(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer);
    PoolController pool(false, false);
    TileController tiles(board, pool);
    BotController bot;
    // Plays the faces stored in the map, with no search in between.
    tiles.Init(map, static_cast<int>(map.tiles.size()), false, false);
    bool cleared = bot.PlaySmart(tiles);
    tiles.Clear(true);
    if (!cleared) return std::string("the tutorial's own faces cannot be cleared");
  }
  return std::nullopt;
}

bool StartsInTime(MapData map, bool shuffling, uint64_t seed, double* elapsedMs) {
  BoardController board(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer);
  PoolController pool(false, false);
  TileController tiles(board, pool);
  bool inTime = false;
  {
    // The inner block ends the deal's life before the tiles it works on are cleared.
    LevelStartDeal deal(map, tiles, &pool, shuffling);
    deal.Start(GameUtils::MaxTimeCheck, seed);
    while (!deal.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The outcome and the time are read before Finish closes the deal.
    inTime = !deal.OutOfTime();
    if (elapsedMs) *elapsedMs = deal.ElapsedMs();
    deal.Finish();
  }
  tiles.Clear(true);
  return inTime;
}

bool SearchFindsClearedDeal(MapData map, uint64_t seed) {
  BoardController board(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer);
  PoolController pool(false, false);
  TileController tiles(board, pool);
  // The check's own game draws too (a chameleon's hand-over), so it goes on from the search's
  // draws; the thread's draws go on afterwards as if neither had run.
  const Random saved = Utils::Rand();
  Utils::Rand().Seed(seed);
  // The search runs before Init, so the board is set up from the map as the search leaves it. The
  // map is this function's own copy.
  GameUtils::GenMapCore(map, tiles, &pool);
  tiles.Init(map, static_cast<int>(map.tiles.size()), false, false);
  BotController bot;
  const bool clears = bot.PlaySmart(tiles);
  Utils::Rand() = saved;
  tiles.Clear(true);
  return clears;
}

int ClearedLevelStarts(const MapData& map) {
  int cleared = 0;
  // Every seed starts from the same map, since the call takes a copy. No early exit: PickMap
  // compares full counts when no candidate reaches the limit.
  for (int seed = 1; seed <= ShippedStartSeeds; ++seed) cleared += SearchFindsClearedDeal(map, seed);
  return cleared;
}

std::optional<PickedMap> PickMap(const MainMapInfo& row, const std::filesystem::path& generatedDir,
                                 std::vector<std::string>* rejected, int* clears) {
  auto dir = generatedDir / std::to_string(row.lvId);
  // Without a folder for the level, clears keeps the value the caller gave it.
  if (!std::filesystem::is_directory(dir)) return std::nullopt;
  // Rounds because a ratio such as 0.29 times 100 can land just below 29, which a plain cast would
  // turn into 28.
  const int target = static_cast<int>(std::lround(row.winRate * 100));
  struct Candidate {
    std::filesystem::path path;
    MapFileName name;
  };
  std::vector<Candidate> candidates;
  for (const auto& f : ListMapFiles(dir)) {
    auto n = ParseMapFileName(f.stem().string());
    // The generator's hit test: strictly inside target +- 10 points.
    if (n && n->winRate > target - 10 && n->winRate < target + 10) candidates.push_back({f, *n});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    int da = std::abs(a.name.winRate - target), db = std::abs(b.name.winRate - target);
    return da != db ? da < db : a.name.index < b.name.index;
  });
  // Best is the first map whose level starts nearly always find a solvable deal; failing that,
  // the one that finds one most often (the full boards, which the smart player seldom clears).
  std::optional<PickedMap> fallback;
  int fallbackClears = 0;
  for (const auto& c : candidates) {
    MapData map = DataUtils::LoadMap(c.path);
    // Passes false because the level start deals new faces, so the map's own need not be
    // clearable.
    if (auto problem = FindShippingProblem(map, false)) {
      if (rejected) rejected->push_back(fmt::format("{}: {}", c.path.filename().string(), *problem));
      continue;
    }
    const int cleared = ClearedLevelStarts(map);
    const std::string name = c.path.filename().string();
    // Ends the search at once, so later candidates are neither tested nor listed in rejected.
    if (cleared >= ShippedStartClears) {
      if (clears) *clears = cleared;
      return PickedMap{c.path, std::move(map), c.name.winRate};
    }
    // This also lists a map that may still be returned as the fallback.
    if (rejected) {
      rejected->push_back(fmt::format("{}: the level-start search found a deal the smart player clears {} times in {}",
                                      name, cleared, ShippedStartSeeds));
    }
    // The strict comparison keeps the earlier, nearer map on a tie and never accepts a count of 0.
    // Counts of 12, 15 and 15 pick the second map.
    if (cleared > fallbackClears) {
      fallback = PickedMap{c.path, std::move(map), c.name.winRate};
      fallbackClears = cleared;
    }
  }
  if (clears) *clears = fallbackClears;
  return fallback;
}

std::pair<int, int> ShippedAs(const MainMapInfo& row) {
  int pack = 0, map = 0;
  // A row that is too short yields an empty text instead of a read past its end.
  auto cell = [&](int i) { return i < static_cast<int>(row.cells.size()) ? row.cells[i] : std::string(); };
  if (!ParseIntCell(cell(1), pack) || pack < 1) throw SpecRowError(row.line, 1, "the pack is not a positive number");
  if (!ParseIntCell(cell(4), map) || map < 1) throw SpecRowError(row.line, 4, "the map is not a positive number");
  return {pack, map};
}

}  // namespace Mahjong
