// lumora-creator pack: the game's level packs from a generation run: one map per row of the
// sheet (inside the row's target window), and each pack's star table.

#include <climits>
#include <iostream>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "Subcommand.h"
#include "base/Log.h"
#include "board/Config.h"
#include "creator/LevelEditorConfig.h"
#include "creator/PackBuilder.h"
#include "creator/PackCurve.h"
#include "creator/ProgressBar.h"
#include "creator/Workers.h"
#include "data/FileIO.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

// Turns a sheet of wanted levels and a folder of generated maps into pack folders, each with its
// map files and a star table. Run indexes the sheet by pack and map, picks one generated map per
// row, fills the gaps from maps already in the output folder, plays them all to get the star
// lines, and only then writes. The shipped maps drive the gap check, the star tables and the
// closing report, while chosenFiles holds just the bytes to be written.
struct Args {
  std::string spec;
  std::string from;
  std::string out;
  int plays = Mahjong::LevelEditorConfig::DefaultTestPlays;
  uint64_t seed = 1;
  int threads = 0;
  std::vector<int> packs;
};

int Run(const Args& a) {
  using namespace Mahjong;
  // Only errors get through, and they go to standard error, so standard output carries just the
  // report lines.
  SetLogSink([](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) std::cerr << line << '\n';
  });
  std::vector<MainMapInfo> rows;
  // The inner pointers point into rows, so rows must not grow, shrink or be reassigned once this
  // index is filled.
  std::map<int, std::map<int, const MainMapInfo*>> packs;  // pack -> map -> row
  try {
    rows = GetDataFrom(a.spec);
    for (const auto& r : rows) {
      auto [p, m] = ShippedAs(r);
      // emplace leaves an existing entry alone and returns false, which is how two rows meant for
      // the same pack and map are caught.
      if (!packs[p].emplace(m, &r).second)
        throw SpecRowError(r.line, 4, fmt::format("pack {} map {} is given twice", p, m));
    }
  } catch (const SpecRowError& e) {
    throw BadInput(fmt::format("{}: {}", a.spec, e.what()));
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  if (rows.empty()) throw BadInput(fmt::format("{}: no rows below the header line", a.spec));
  if (!a.packs.empty()) {
    std::map<int, std::map<int, const MainMapInfo*>> chosen;
    for (int p : a.packs) {
      auto found = packs.find(p);
      if (found == packs.end()) throw BadInput(fmt::format("{}: no row ships in pack {}", a.spec, p));
      // A pack named twice in --packs goes in once, because insert ignores a key that is already
      // there.
      chosen.insert(*found);
    }
    packs = std::move(chosen);
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(a.from, ec)) throw BadInput(fmt::format("{}: not a folder", a.from));

  std::vector<std::string> missing;
  std::map<int, std::map<int, MapData>> shipped;
  // Nothing is written until every row has its map and every star line is known.
  std::map<int, std::map<int, std::vector<uint8_t>>> chosenFiles;
  {
    long picks = 0;
    for (auto& [p, maps] : packs) picks += static_cast<long>(maps.size());
    ProgressBar bar("pick", picks, std::cerr, ProgressBar::IsTerminal(std::cerr));
    for (auto& [p, maps] : packs) {
      for (auto& [m, row] : maps) {
        std::vector<std::string> rejected;
        int clears = 0;
        auto pick = PickMap(*row, a.from, &rejected, &clears);
        // Advances before the result is checked, so rows without a map count towards the bar's
        // total as well.
        bar.Advance();
        if (!pick) {
          // Missing rows are collected rather than thrown, so one run names them all. winRate is a
          // fraction: 0.4 is printed as 40%. Of the rejected files only the first is quoted.
          missing.push_back(fmt::format("row {} (line {}, pack {} map {}): no map inside {}% +- 10{}", row->lvId,
                                        row->line, p, m, std::lround(row->winRate * 100),
                                        rejected.empty() ? "" : " that ships (" + rejected.front() + ")"));
          continue;
        }
        // The file's own bytes are kept for writing, so the shipped map is an exact copy instead
        // of a re-encoded one.
        chosenFiles[p][m] = DataUtils::LoadFile(pick->path);
        if (clears < ShippedStartClears) {
          std::cerr << fmt::format(
              "lumora-creator: warning: pack {} map {}: no map of row {} has level starts the smart player clears in "
              "{} of {}; {} ships with {}\n",
              p, m, row->lvId, ShippedStartClears, ShippedStartSeeds, pick->path.filename().string(), clears);
        }
        std::cout << fmt::format("pack {} map {}: {} (win rate {}%, target {}%)\n", p, m,
                                 pick->path.filename().string(), pick->winRate, std::lround(row->winRate * 100));
        shipped[p][m] = std::move(pick->map);
      }
    }
  }
  for (const auto& line : missing) std::cerr << "lumora-creator: " << line << '\n';
  if (!missing.empty()) return ExitFailed;

  // Maps that no row builds (the hand-written tutorials) must already be in the pack.
  for (auto& [p, maps] : shipped) {
    // maps has at least one entry, since shipped gains a pack only with a picked map. If rows
    // build maps 3 and 5, last is 5 and maps 1, 2 and 4 are looked up in the output folder;
    // anything above 5 is not looked at.
    int last = maps.rbegin()->first;
    for (int m = 1; m <= last; ++m) {
      if (maps.count(m)) continue;
      auto path = std::filesystem::path(a.out) / std::to_string(p) / std::to_string(m);
      MapData map;
      try {
        map = DataUtils::LoadMap(path);
      } catch (const std::exception& e) {
        throw BadInput(fmt::format("pack {} map {}: no row builds it and {}", p, m, e.what()));
      }
      if (auto problem = FindShippingProblem(map, true)) throw BadInput(fmt::format("{}: {}", path.string(), *problem));
      if (!StartsInTime(map, false, a.seed))
        throw BadInput(fmt::format("{}: the level start runs out of time", path.string()));
      std::cout << fmt::format("pack {} map {}: {} (kept, faces as written)\n", p, m, path.string());
      // Kept maps join shipped but not chosenFiles, so they get star lines and are counted, yet
      // their files are not rewritten.
      maps[m] = std::move(map);
    }
  }

  Workers workers(a.threads);
  long total = 0;
  for (auto& [p, maps] : shipped) total += static_cast<long>(maps.size()) * a.plays;
  ProgressBar bar("stars", total, std::cerr, ProgressBar::IsTerminal(std::cerr));
  std::map<int, std::string> starTables;
  for (auto& [p, maps] : shipped) {
    std::vector<StarLine> lines;
    for (auto& [m, map] : maps) {
      // The seed index combines pack and map: pack 2 map 15 uses 2015. Indexes stay distinct while
      // map numbers are below 1000.
      auto info = workers.TestWinRate(map, static_cast<int>(map.tiles.size()), a.plays,
                                      WinRate::PlaySeed(a.seed, p * 1000 + m), [&](int n) { bar.Advance(n); });
      if (info.totalWin == 0) throw BadInput(fmt::format("pack {} map {}: the AI test won no play", p, m));
      lines.push_back(ComputeStars(info, a.plays, p, Config::MatchedTilesScore));
    }
    starTables[p] = StarTableText(lines);
  }
  // Writing starts here, behind the checks that reject the input, so a BadInput thrown above
  // leaves the output folder as it was.
  for (auto& [p, maps] : chosenFiles) {
    auto dir = std::filesystem::path(a.out) / std::to_string(p);
    std::filesystem::create_directories(dir);
    for (auto& [m, bytes] : maps) DataUtils::WriteToFile(dir / std::to_string(m), bytes);
    const std::string& text = starTables[p];
    DataUtils::WriteToFile(dir / "star", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  std::string counts;
  for (auto& [p, maps] : shipped) counts += fmt::format("{}{}", counts.empty() ? "" : ",", maps.size());
  std::cout << fmt::format("{} packs, maps per pack: {}\n", shipped.size(), counts);
  // Where each special arrives, as the sheet's notes should say it.
  std::vector<CurvePoint> points;
  // Both maps iterate in ascending key order, so the points run by pack and then by map. With
  // --packs, only the chosen packs are in the list.
  for (auto& [p, maps] : shipped)
    for (auto& [m, map] : maps) {
      CurvePoint& point = points.emplace_back();
      point.pack = p;
      point.map = m;
      point.specials = SpecialsOf(map);
    }
  MarkFirstAppearances(points);
  for (const auto& point : points)
    for (const auto& first : point.firsts)
      std::cout << fmt::format("first {}: pack {} map {}{}\n", first, point.pack, point.map,
                               point.firsts.size() > 1 ? " (not the only new thing)" : "");
  return ExitOk;
}

// The parser fills args after this function has returned, so the returned callback shares
// ownership of it. The game's configuration is loaded only when the command really runs.
const CommandRegistration registration(26, [](CLI::App& app) {
  auto args = std::make_shared<Args>();
  Subcommand cmd(app, "pack",
                 "Pick one generated map per sheet row (cell 1 the pack, cell 4 the map) inside its "
                 "target window and write the packs with their star tables; when a row has no map, "
                 "nothing is written");
  cmd.Add("spec", args->spec, "The specification sheet the maps were generated from").Required();
  cmd.Add("--from", args->from, "The generate command's output folder").Required();
  cmd.Add("--out", args->out, "The packs folder (assets/Packs)").Required();
  cmd.Add("--plays", args->plays, "Plays of the AI test behind the star table").Range(1, INT_MAX);
  cmd.Add("--seed", args->seed, "Seed of the checks and tests").Seed();
  cmd.Threads(args->threads);
  cmd.Add("--packs", args->packs, "Only these packs, e.g. 2,3 (default: every pack of the sheet)")
      .Delimiter(',')
      .Range(1, 99);
  return [args] {
    UseGameConfig();
    return Run(*args);
  };
});

}  // namespace
}  // namespace Creator
