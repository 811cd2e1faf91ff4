#pragma once
// Shared by the subcommands that AI-test every map of a folder (export-csv, to-collect):
// their options, the workers, the progress bar and the mapping of bad input to exit status 2.

#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Subcommand.h"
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

inline void AddFolderTestOptions(Subcommand& cmd, FolderTestArgs& args, const char* dirHelp) {
  cmd.Add("dir", args.dir, dirHelp).Required();
  cmd.Add("--plays", args.plays, "Plays per map").Range(1, INT_MAX);
  cmd.Add("--seed", args.seed, "Seed of the plays").Seed();
  cmd.Threads(args.threads);
}

// Every map file of the folder loaded once before any work starts, so that a bad folder or map is
// reported as bad input before a line of progress is printed.
inline std::vector<std::filesystem::path> CheckedMapFiles(const std::vector<std::filesystem::path>& files) {
  for (const auto& file : files) {
    try {
      Mahjong::DataUtils::LoadMap(file);
    } catch (const Mahjong::DataUtils::MapFileError& e) {
      throw BadInput(e.what());
    }
  }
  return files;
}

// Runs action(dir, workers, plays, seed, onMapDone) under a progress bar named `name`, one step
// per map of the folder; a folder or map that cannot be read is bad input, and so is a map that
// check(file) refuses (by throwing BadInput), all found before the bar starts.
template <typename Action, typename Check>
auto RunOverFolder(const FolderTestArgs& a, const char* name, Action action, Check check) {
  std::vector<std::filesystem::path> files;
  try {
    files = Mahjong::ListMapFiles(a.dir);
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  for (const auto& file : CheckedMapFiles(files)) check(file);
  Mahjong::Workers workers(a.threads);
  Mahjong::ProgressBar bar(name, static_cast<long>(files.size()), std::cerr,
                           Mahjong::ProgressBar::IsTerminal(std::cerr));
  try {
    return action(a.dir, workers, a.plays, a.seed, [&] { bar.Advance(); });
  } catch (const Mahjong::DataUtils::MapFileError& e) {
    throw BadInput(e.what());
  }
}

}  // namespace Creator
