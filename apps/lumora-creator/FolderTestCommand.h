#pragma once
// Shared by the subcommands that AI-test every map of a folder (export-csv, to-collect):
// their options, the workers, the progress bar and the mapping of bad input to exit status 2.

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "Command.h"
#include "creator/FolderActions.h"
#include "creator/LevelEditorConfig.h"
#include "creator/MapSummary.h"
#include "creator/ProgressBar.h"
#include "creator/Workers.h"
#include "data/MapFile.h"

namespace Creator {

struct FolderTestArgs {
  std::string dir;
  int plays = Mahjong::LevelEditorConfig::DefaultTestPlays;
  uint64_t seed = 1;
  int threads = 0;
};

inline void AddFolderTestOptions(CLI::App* cmd, FolderTestArgs& args, const char* dirHelp) {
  cmd->add_option("dir", args.dir, dirHelp)->required();
  cmd->add_option("--plays", args.plays, "Plays per map")->check(CLI::PositiveNumber);
  cmd->add_option("--seed", args.seed, "Seed of the plays (default 1)");
  cmd->add_option("--threads", args.threads, "Workers (0: one per core)")->check(CLI::NonNegativeNumber);
}

// Runs action(dir, workers, plays, seed, onMapDone) under a progress bar named `name`, one step
// per map of the folder; a folder or map that cannot be read is bad input.
template <typename Action>
auto RunOverFolder(const FolderTestArgs& a, const char* name, Action action) {
  size_t count = 0;
  try {
    count = Mahjong::ListMapFiles(a.dir).size();
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  Mahjong::Workers workers(a.threads);
  Mahjong::ProgressBar bar(name, static_cast<long>(count), std::cerr, Mahjong::ProgressBar::IsTerminal(std::cerr));
  try {
    return action(a.dir, workers, a.plays, a.seed, [&] { bar.Advance(); });
  } catch (const Mahjong::DataUtils::MapFileError& e) {
    throw BadInput(e.what());
  }
}

}  // namespace Creator
