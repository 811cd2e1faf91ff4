// lumora-creator thumbnails: a 1024 x 1024 PNG beside every map file of a folder.

#include <iostream>

#include "FolderTestCommand.h"
#include "Subcommand.h"
#include "creator/FolderActions.h"
#include "creator/ProgressBar.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

int Run(const std::string& dir, bool captions) {
  size_t count = 0;
  Mahjong::ThumbnailCaptions names(dir);
  try {
    // A damaged .bytes map is bad input; any other file that is not a map is passed over. So is a
    // damaged data.csv when it gives the captions: both are found before anything is drawn.
    for (const auto& file : Mahjong::ThumbnailSources(dir)) {
      try {
        Mahjong::DataUtils::LoadMap(file);
        ++count;
      } catch (const Mahjong::DataUtils::MapFileError& e) {
        if (file.extension() == ".bytes") throw BadInput(e.what());
        std::cerr << "lumora-creator: warning: " << file.string() << ": not a map, skipped\n";
        continue;
      }
      if (captions) names.For(file);
    }
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  int drawn = 0;
  {
    Mahjong::ProgressBar bar("thumbnails", static_cast<long>(count), std::cerr,
                             Mahjong::ProgressBar::IsTerminal(std::cerr));
    try {
      drawn = Mahjong::DrawThumbnails(
          dir, [&] { bar.Advance(); }, [](const auto&, const auto&) {}, captions);
    } catch (const Mahjong::DataUtils::MapFileError& e) {
      throw BadInput(e.what());
    }
  }
  std::cout << drawn << " thumbnails drawn in " << dir << '\n';
  return ExitOk;
}

const CommandRegistration registration(25, [](CLI::App& app) {
  struct Args {
    std::string dir;
    bool captions = false;
  };
  auto args = std::make_shared<Args>();
  Subcommand cmd(
      app, "thumbnails",
      "Draw {file}.png beside every map file of a folder and of its subfolders (generate's output); other files are "
      "skipped with a warning");
  cmd.Add("dir", args->dir, "Folder of map files (generate --out)").Required();
  cmd.Flag("--caption", args->captions,
           "Write the map's name and win rate along the bottom (the AI test's from data.csv where export-csv "
           "wrote one, else the rate in a map_{id}_{index}_{winRate} name)");
  return [args] { return Run(args->dir, args->captions); };
});

}  // namespace
}  // namespace Creator
