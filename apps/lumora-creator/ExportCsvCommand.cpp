// lumora-creator export-csv: the data.csv summary of a folder of maps.

#include <iostream>

#include "Command.h"
#include "creator/FolderActions.h"
#include "creator/LevelEditorConfig.h"
#include "creator/MapSummary.h"
#include "creator/ProgressBar.h"
#include "creator/Workers.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

struct Args {
  std::string dir;
  int plays = Mahjong::LevelEditorConfig::DefaultTestPlays;
  uint64_t seed = 1;
  int threads = 0;
};

int Run(const Args& a) {
  size_t count = 0;
  try {
    count = Mahjong::ListMapFiles(a.dir).size();
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  Mahjong::Workers workers(a.threads);
  std::filesystem::path path;
  {
    Mahjong::ProgressBar bar("export-csv", static_cast<long>(count), std::cerr,
                             Mahjong::ProgressBar::IsTerminal(std::cerr));
    try {
      path = Mahjong::ExportDataCsv(a.dir, workers, a.plays, a.seed, [&] { bar.Advance(); });
    } catch (const Mahjong::DataUtils::MapFileError& e) {
      throw BadInput(e.what());
    }
  }
  std::cout << path.string() << '\n';
  return ExitOk;
}

const CommandRegistration registration(23, [](CLI::App& app) {
  auto args = std::make_shared<Args>();
  auto* cmd = app.add_subcommand("export-csv", "AI-test every .bytes map of a folder and write its data.csv");
  cmd->add_option("dir", args->dir, "Folder of map files")->required();
  cmd->add_option("--plays", args->plays, "Plays per map")->check(CLI::PositiveNumber);
  cmd->add_option("--seed", args->seed, "Seed of the plays (default 1)");
  cmd->add_option("--threads", args->threads, "Workers (0: one per core)")->check(CLI::NonNegativeNumber);
  return [args] { return Run(*args); };
});

}  // namespace
}  // namespace Creator
