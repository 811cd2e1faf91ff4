// lumora-creator curve PACKS_DIR --out FILE.png: every shipped map's win rate along the packs,
// drawn for the designer (and given as JSON with --json).

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>

#include "Subcommand.h"
#include "creator/LevelEditorConfig.h"
#include "creator/MainMapInfo.h"
#include "creator/PackBuilder.h"
#include "creator/PackCurve.h"
#include "creator/ProgressBar.h"
#include "creator/Workers.h"
#include "data/FileIO.h"
#include "data/MapFile.h"
#include "data/StarTable.h"

namespace Creator {
namespace {

// The parser writes into these fields, and the initial values stand for the options not given. An
// empty sheet means that no targets are drawn.
struct Args {
  std::string packs;
  std::string out;
  std::string sheet;
  int plays = Mahjong::LevelEditorConfig::DefaultTestPlays;
  uint64_t seed = 1;
  int threads = 0;
  bool json = false;
};

// The packs folder's maps: numbered folders holding numbered map files, in number order.
std::map<int, std::map<int, std::filesystem::path>> ShippedMaps(const std::filesystem::path& dir) {
  // Gives 0 for a name that is not a pack or map number: "12" gives 12, while "star", "1.png", "0"
  // and "12345" give 0. The digit test and the limit of four characters come before std::stoi, so
  // it neither throws nor overflows.
  auto number = [](const std::filesystem::path& p) -> int {
    const std::string name = p.filename().string();
    int n = 0;
    return !name.empty() && name.size() < 5 && name.find_first_not_of("0123456789") == std::string::npos &&
                   (n = std::stoi(name)) > 0
               ? n
               : 0;
  };
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw BadInput(fmt::format("{}: not a folder", dir.string()));
  // Sorted maps put pack 2 before pack 10, whatever order the directory iterator returns them in.
  std::map<int, std::map<int, std::filesystem::path>> found;
  for (const auto& pack : std::filesystem::directory_iterator(dir, ec)) {
    if (!pack.is_directory() || !number(pack.path())) continue;
    for (const auto& file : std::filesystem::directory_iterator(pack.path(), ec))
      if (file.is_regular_file() && number(file.path())) found[number(pack.path())][number(file.path())] = file.path();
  }
  // A pack folder without numbered files adds no entry, so a tree of empty pack folders ends here
  // too.
  if (found.empty()) throw BadInput(fmt::format("{}: no pack folders with map files (1/1, 1/2, ...)", dir.string()));
  return found;
}

// Loads and checks all maps and star files before the first play, so bad input is reported before
// the long test starts. The points are then filled with the test's figures, drawn, and printed.
int Run(const Args& a) {
  using namespace Mahjong;
  const auto shipped = ShippedMaps(a.packs);
  std::map<std::pair<int, int>, double> targets;
  if (!a.sheet.empty()) {
    // A float target of 0.35 widens to 0.34999999403953552. Times 10000 that rounds to 3500, and
    // the division gives 0.35 again, which is what the JSON then prints.
    try {
      // The sheet holds percents; the ratio is given as the sheet wrote it, not as a float's digits.
      for (const auto& row : GetDataFrom(a.sheet))
        targets[ShippedAs(row)] = std::round(static_cast<double>(row.winRate) * 10000.0) / 10000.0;
    } catch (const SpecRowError& e) {
      // A row error gets the sheet's path put in front here; the errors caught below are passed on
      // with their own text.
      throw BadInput(fmt::format("{}: {}", a.sheet, e.what()));
    } catch (const std::runtime_error& e) {
      throw BadInput(e.what());
    }
  }
  std::vector<CurvePoint> points;
  std::vector<MapData> maps;
  for (const auto& [p, files] : shipped) {
    // One star file serves the whole pack: it is read once here and each map's thresholds are
    // looked up in it by map number. A pack whose star file cannot be read stops the run.
    std::string stars;
    try {
      auto bytes = DataUtils::LoadFile(std::filesystem::path(a.packs) / std::to_string(p) / "star");
      stars.assign(bytes.begin(), bytes.end());
    } catch (const DataUtils::FileError& e) {
      throw BadInput(e.what());
    }
    for (const auto& [m, path] : files) {
      try {
        // maps and points grow by one entry each per file, so maps[i] is the board of points[i] in
        // the play loop below. Keep both pushes in step.
        maps.push_back(DataUtils::LoadMap(path));
      } catch (const DataUtils::MapFileError& e) {
        throw BadInput(e.what());
      } catch (const DataUtils::FileError& e) {
        throw BadInput(e.what());
      }
      CurvePoint point;
      point.pack = p;
      point.map = m;
      point.collect = maps.back().playMode == PlayMode::Collect;
      point.tiles = static_cast<int>(maps.back().tiles.size());
      point.specials = SpecialsOf(maps.back());
      // A map without a row in the sheet keeps an empty target, which becomes null in the JSON.
      if (auto t = targets.find({p, m}); t != targets.end()) point.target = t->second;
      try {
        const auto s =
            DataUtils::LoadStar(stars, m, (std::filesystem::path(a.packs) / std::to_string(p) / "star").string());
        point.star1 = static_cast<int>(s.star1), point.star2 = static_cast<int>(s.star2);
        point.star3 = static_cast<int>(s.star3), point.max = static_cast<int>(s.max);
      } catch (const std::runtime_error& e) {
        throw BadInput(e.what());
      }
      points.push_back(std::move(point));
    }
  }
  // Needs the full list: the points now stand in pack order and, within a pack, in map order,
  // because shipped is sorted.
  MarkFirstAppearances(points);

  Workers workers(a.threads);
  {
    // Counts plays, not maps: 100 maps at 50 plays make 5000 steps. The cast comes before the
    // product, so it is not computed in int. The bar draws on standard error, which keeps the JSON
    // on standard output clean, and the enclosing block ends it before the results are printed.
    ProgressBar bar("curve", static_cast<long>(points.size()) * a.plays, std::cerr, ProgressBar::IsTerminal(std::cerr));
    for (size_t i = 0; i < points.size(); ++i) {
      // The seed comes from the map's own numbers, pack 3 map 12 giving 3012, and not from the
      // loop index, so adding a map elsewhere leaves this one's plays unchanged.
      CurvePoint& point = points[i];
      // Seeded as the pack step seeds its star tests.
      const TestInfo info =
          workers.TestWinRate(maps[i], point.tiles, a.plays, WinRate::PlaySeed(a.seed, point.pack * 1000 + point.map),
                              [&](int n) { bar.Advance(n); });
      // --plays is at least 1, so the division is defined. The cast keeps the fraction: 37 wins in
      // 50 plays give 0.74, not 0.
      point.winRate = static_cast<double>(info.totalWin) / a.plays;
      point.lostToDeal = static_cast<double>(info.unsolvedDeals) / a.plays;
    }
  }
  // The picture is written with or without --json, and before the figures are printed, so an
  // exception here leaves standard output empty.
  WritePng(DrawCurve(points), a.out);
  if (a.json) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& p : points) {
      nlohmann::ordered_json point = {
          {"pack", p.pack},   {"map", p.map},         {"mode", p.collect ? "Collect" : "Classic"},
          {"tiles", p.tiles}, {"winRate", p.winRate}, {"lostToDeal", p.lostToDeal}};
      // The key is written even without a target, as null, so the objects all have the same keys.
      point["target"] = p.target ? nlohmann::ordered_json(*p.target) : nlohmann::ordered_json();
      point["stars"] = {p.star1, p.star2, p.star3, p.max};
      point["specials"] = p.specials;
      point["firsts"] = p.firsts;
      out.push_back(std::move(point));
    }
    std::cout << out.dump() << '\n';
  } else {
    std::cout << fmt::format("{}: {} maps of {} packs, {} plays each\n", a.out, points.size(), shipped.size(), a.plays);
    // The median is a fraction until it is printed: 0.62 shows as 62%.
    for (const auto& f : SummarizePacks(points)) {
      std::cout << fmt::format("pack {}: rho {:.2f}, {} pairs where a later map wins 5 points more, median {:.0f}%\n",
                               f.pack, f.rho, f.inversions, f.median * 100);
    }
    for (const auto& p : points)
      for (const auto& first : p.firsts) std::cout << fmt::format("first {}: pack {} map {}\n", first, p.pack, p.map);
  }
  return ExitOk;
}

const CommandRegistration registration(27, [](CLI::App& app) {
  auto args = std::make_shared<Args>();
  Subcommand cmd(
      app, "curve",
      "Draw every shipped map's win rate along the packs (Classic and Collect apart, the sheet's targets, each "
      "special tile's first appearance, the plays lost to a failed deal search) with the tile counts and the star "
      "lines below, as a PNG");
  cmd.Add("packs", args->packs, "The packs folder (assets/Packs: {pack}/{map} and {pack}/star)").Required();
  cmd.Add("--out", args->out, "The PNG file to write").Required();
  cmd.Add("--sheet", args->sheet, "The specification sheet, for the targets (none when not given)");
  // The lower bound matters to Run, which divides by this number.
  cmd.Add("--plays", args->plays, "Plays of the AI test per map").Range(1, INT_MAX);
  cmd.Add("--seed", args->seed, "Seed of the plays").Seed();
  cmd.Threads(args->threads);
  cmd.Flag("--json", args->json,
           "Also print the figures: one JSON array of {pack, map, mode, tiles, winRate, lostToDeal, target, "
           "stars [star1, star2, star3, max], specials, firsts}");
  return [args] {
    // Called inside the action, so it takes effect when the command runs, not at registration, and
    // before Run loads a map.
    UseGameConfig();
    return Run(*args);
  };
});

}  // namespace
}  // namespace Creator
