// lumora-creator thumbnails: a 1024 x 1024 PNG beside every map file of a folder.

#include <iostream>

#include "Command.h"
#include "FolderTestCommand.h"
#include "creator/FolderActions.h"
#include "creator/ProgressBar.h"
#include "data/MapFile.h"

namespace Creator {
namespace {

int Run(const std::string& dir) {
  size_t count = 0;
  try {
    // A damaged .bytes map is bad input; any other file that is not a map is passed over.
    for (const auto& file : Mahjong::ThumbnailSources(dir)) {
      try {
        Mahjong::DataUtils::LoadMap(file);
        ++count;
      } catch (const Mahjong::DataUtils::MapFileError& e) {
        if (file.extension() == ".bytes") throw BadInput(e.what());
        std::cerr << "lumora-creator: warning: " << file.string() << ": not a map, skipped\n";
      }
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
          dir, [&] { bar.Advance(); }, [](const auto&, const auto&) {});
    } catch (const Mahjong::DataUtils::MapFileError& e) {
      throw BadInput(e.what());
    }
  }
  std::cout << drawn << " thumbnails drawn in " << dir << '\n';
  return ExitOk;
}

const CommandRegistration registration(25, [](CLI::App& app) {
  auto dir = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand(
      "thumbnails",
      "Draw {file}.png beside every map file of a folder and of its subfolders (generate's output); other files are "
      "skipped with a warning");
  cmd->add_option("dir", *dir, "Folder of map files (generate --out)")->required();
  return [dir] { return Run(*dir); };
});

}  // namespace
}  // namespace Creator
