// lumora-creator generate: builds maps from a specification sheet.

#include <climits>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "Subcommand.h"
#include "base/Log.h"
#include "creator/BatchGenerator.h"
#include "creator/LevelEditorConfig.h"
#include "creator/MainMapInfo.h"
#include "creator/ProgressBar.h"
#include "creator/Workers.h"

namespace Creator {
namespace {

// An empty seed means that one is drawn and shown; an empty rows list means the whole sheet.
struct GenerateArgs {
  std::string spec;
  std::string out;
  int builds = Mahjong::LevelEditorConfig::BuildPerFile;
  int plays = Mahjong::LevelEditorConfig::DefaultTestPlays;
  int threads = 0;
  std::optional<uint64_t> seed;
  std::vector<int> rows;
  bool noThumbnails = false;
  bool verbose = false;
  bool append = false;
};

int Run(const GenerateArgs& a) {
  // Without --verbose the sink lets only Error lines through, to standard error. With it the sink
  // is left as it was.
  if (!a.verbose)
    Mahjong::SetLogSink([](Mahjong::LogLevel level, std::string_view line) {
      if (level == Mahjong::LogLevel::Error) std::cerr << line << '\n';
    });
  // Both folder checks come before the sheet is read, so a wrong --out costs no work. A folder
  // that does not exist passes them and is created further down.
  std::error_code ec;
  if (std::filesystem::exists(a.out, ec) && !std::filesystem::is_directory(a.out, ec))
    throw BadInput(fmt::format("{}: not a folder", a.out));
  if (!a.append && std::filesystem::is_directory(a.out, ec) && !std::filesystem::is_empty(a.out, ec))
    throw BadInput(fmt::format("{}: the folder is not empty (give --append to add to its maps)", a.out));
  std::vector<Mahjong::MainMapInfo> rows;
  try {
    rows = Mahjong::GetDataFrom(a.spec);
  } catch (const Mahjong::SpecRowError& e) {
    throw BadInput(fmt::format("{}: {}", a.spec, e.what()));
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  // The chosen rows keep the sheet's order: --rows 5,3 on a sheet with 3, 4, 5 builds 3 and then
  // 5. erase returns 1 only the first time an id is met, so an id is taken once and what stays in
  // wanted was not found.
  if (!a.rows.empty()) {
    std::set<int> wanted(a.rows.begin(), a.rows.end());
    std::vector<Mahjong::MainMapInfo> chosen;
    for (auto& r : rows) {
      if (wanted.erase(r.lvId)) chosen.push_back(std::move(r));
    }
    // The set is sorted, so the message names the smallest id that has no row.
    if (!wanted.empty()) throw BadInput(fmt::format("{}: no row with level id {}", a.spec, *wanted.begin()));
    rows = std::move(chosen);
  }
  if (rows.empty()) throw BadInput(fmt::format("{}: no rows below the header line", a.spec));
  // The device gives 32 bits, and the factor 2^32 + 1 copies them into both halves: 0x12345678
  // becomes 0x1234567812345678. The product cannot overflow 64 bits.
  uint64_t seed = a.seed ? *a.seed : std::random_device{}() * 0x100000001ull;
  // Shown before the work starts, so that even an interrupted run can be repeated.
  if (!a.seed) std::cerr << "seed " << seed << " (give --seed to repeat this run)\n";
  // Comes after the checks on the sheet, so a refused sheet leaves no new folder behind.
  std::filesystem::create_directories(a.out);

  Mahjong::Workers workers(a.threads);
  Mahjong::BatchOptions options;
  options.exportFolderPath = a.out;
  options.buildCount = a.builds;
  options.plays = a.plays;
  options.seed = seed;
  options.thumbnails = !a.noThumbnails;
  Mahjong::BatchResult result;
  {
    // One step per build attempt: 20 rows with 30 builds make 600. The block ends the bar before
    // the report lines are printed.
    Mahjong::ProgressBar bar(fmt::format("generate ({} rows, {} workers)", rows.size(), workers.Count()),
                             static_cast<long>(rows.size()) * a.builds, std::cerr,
                             Mahjong::ProgressBar::IsTerminal(std::cerr));
    result = Mahjong::GenerateBatch(rows, options, workers, [&] { bar.Advance(); });
  }
  int written = 0;
  // Pairs reports[i] with rows[i], so the batch must report in the order of the rows it was given.
  // The six discard counts are read by position and must match the order of the labels in the
  // text.
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = result.reports[i];
    const auto& d = r.discardedFor;
    written += static_cast<int>(r.maps.size());
    std::cout << fmt::format(
        "row {} (line {}): {} attempts, {} layouts failed, {} discarded (fence {}, base {}, top {}, mid {}, blockers "
        "{}, power-ups {}), {} tested, {} in the target window, {} written\n",
        rows[i].lvId, rows[i].line, r.attempts, r.layoutsFailed, r.discarded, d[0], d[1], d[2], d[3], d[4], d[5],
        r.tested, r.hits, r.maps.size());
  }
  std::cout << fmt::format("{} maps written to {}, {} thumbnails\n", written, a.out, result.thumbnailsDrawn);
  for (const auto& e : result.thumbnailErrors) std::cerr << "lumora-creator: thumbnail: " << e << '\n';
  // A thumbnail error does not hide the maps already written: they are counted and listed first,
  // and only the exit status tells of the failure.
  return result.thumbnailErrors.empty() ? ExitOk : ExitFailed;
}

const CommandRegistration registration(20, [](CLI::App& app) {
  auto args = std::make_shared<GenerateArgs>();
  Subcommand cmd(app, "generate", "Build maps from a specification sheet (CSV), rated by the win-rate test");
  cmd.Add("spec", args->spec, "The specification sheet (CSV, line 0 a header)").Required();
  cmd.Add("--out", args->out, "Folder that receives {lvId}/map_{lvId}_{index}_{winRate}.bytes").Required();
  cmd.Add("--builds", args->builds, "Build attempts per row").Range(1, INT_MAX);
  cmd.Add("--plays", args->plays, "Plays of every win-rate test").Range(1, INT_MAX);
  cmd.Threads(args->threads);
  cmd.Add("--seed", args->seed, "Seed: the same seed writes the same files, whatever the threads").Seed();
  // The comma splits one argument, so --rows 3,5 gives two ids.
  cmd.Add("--rows", args->rows, "Only the rows with these level ids").Delimiter(',');
  cmd.Flag("--no-thumbnails", args->noThumbnails, "Do not draw a thumbnail beside every map");
  cmd.Flag("--verbose", args->verbose, "Show the generator's debug log");
  cmd.Flag("--append", args->append, "Add to the maps of a folder that is not empty (else refused)");
  return [args] {
    UseGameConfig();
    return Run(*args);
  };
});

}  // namespace
}  // namespace Creator
