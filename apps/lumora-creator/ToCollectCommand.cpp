// lumora-creator to-collect: turns a folder of maps into Collect maps.

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <system_error>

#include "FolderTestCommand.h"

namespace Creator {
namespace {

// Gives RunOverFolder two callables: the conversion itself, which yields the renames, and a check
// of one file. The check throws BadInput for what the designer has to put right and merely warns
// about a map without animals.
int Run(const FolderTestArgs& a) {
  std::vector<Mahjong::CollectRename> moves = RunOverFolder(
      a, "to-collect", [](auto&&... args) { return Mahjong::ConvertToCollect(std::forward<decltype(args)>(args)...); },
      [](const std::filesystem::path& file) {
        // The conversion needs the name's parts and moves the thumbnail along: both are the
        // designer's to supply.
        if (!Mahjong::ParseMapFileName(file.stem().string()))
          throw BadInput(fmt::format("{}: not named map_{{id}}_{{index}}_{{winRate}}", file.string()));
        // += appends to the whole name and keeps the extension: map_1_2_50.bytes needs
        // map_1_2_50.bytes.png beside it.
        auto thumb = file;
        thumb += ".png";
        std::error_code ec;
        // With the error code a path that cannot be examined counts as no thumbnail instead of
        // throwing a filesystem error.
        if (!std::filesystem::is_regular_file(thumb, ec))
          throw BadInput(fmt::format("{}: no thumbnail (draw thumbnails first)", thumb.string()));
        const Mahjong::MapData map = Mahjong::DataUtils::LoadMap(file);
        // Fences are objectives too but do not count here, so a map whose objective tiles are all
        // fences still gets the warning.
        const bool animals = std::any_of(map.tiles.begin(), map.tiles.end(), [](const Mahjong::TileData& t) {
          return t.objectiveType != Mahjong::ObjectiveType::None &&
                 t.objectiveType != Mahjong::ObjectiveType::FenceTile;
        });
        if (!animals) {
          std::cerr << "lumora-creator: warning: " << file.string()
                    << ": no animals, so as a Collect map it is won at once\n";
        }
      });
  for (const auto& m : moves) std::cout << m.from.filename().string() << " -> " << m.to.filename().string() << '\n';
  return ExitOk;
}

const CommandRegistration registration(24, [](CLI::App& app) {
  auto args = std::make_shared<FolderTestArgs>();
  Subcommand cmd(app, "to-collect",
                 "Turn every .bytes map of a folder into a Collect map, test it again and rename it by its win rate");
  AddFolderTestOptions(cmd, *args, "Folder of map files (each with its thumbnail)");
  return [args] { return Run(*args); };
});

}  // namespace
}  // namespace Creator
