// lumora-creator to-collect: turns a folder of maps into Collect maps.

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
  std::vector<Mahjong::CollectRename> moves;
  {
    Mahjong::ProgressBar bar("to-collect", static_cast<long>(count), std::cerr,
                             Mahjong::ProgressBar::IsTerminal(std::cerr));
    try {
      moves = Mahjong::ConvertToCollect(a.dir, workers, a.plays, a.seed, [&] { bar.Advance(); });
    } catch (const Mahjong::DataUtils::MapFileError& e) {
      throw BadInput(e.what());
    }
  }
  for (const auto& m : moves) std::cout << m.from.filename().string() << " -> " << m.to.filename().string() << '\n';
  return ExitOk;
}

const CommandRegistration registration(24, [](CLI::App& app) {
  auto args = std::make_shared<Args>();
  auto* cmd = app.add_subcommand(
      "to-collect", "Turn every .bytes map of a folder into a Collect map, test it again and rename it by its win rate");
  cmd->add_option("dir", args->dir, "Folder of map files (each with its thumbnail)")->required();
  cmd->add_option("--plays", args->plays, "Plays per map")->check(CLI::PositiveNumber);
  cmd->add_option("--seed", args->seed, "Seed of the plays (default 1)");
  cmd->add_option("--threads", args->threads, "Workers (0: one per core)")->check(CLI::NonNegativeNumber);
  return [args] { return Run(*args); };
});

}  // namespace
}  // namespace Creator
