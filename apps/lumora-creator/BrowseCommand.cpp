// lumora-creator browse: the maps of a folder in the designer's browse order.

#include <iostream>

#include "Subcommand.h"
#include "creator/MapSummary.h"

namespace Creator {
namespace {

// Prints two tab-separated columns per map. The win rate is parsed from the file name, and a name
// that does not parse shows "-", so each line keeps its two columns.
int Run(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  try {
    // Rethrown as BadInput, so a folder that cannot be listed counts as the user's mistake.
    files = Mahjong::BrowseOrder(dir);
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  for (const auto& f : files) {
    auto name = Mahjong::ParseMapFileName(f.stem().string());
    std::cout << (name ? std::to_string(name->winRate) : std::string("-")) << '\t'
              << std::filesystem::relative(f, dir).string() << '\n';
  }
  return ExitOk;
}

const CommandRegistration registration(22, [](CLI::App& app) {
  // The parser fills the string after this lambda has returned, so it lives on the heap and the
  // returned action shares its ownership.
  auto dir = std::make_shared<std::string>();
  Subcommand cmd(app, "browse",
                 "List the .bytes maps of a folder and of its subfolders (generate's output) ordered "
                 "by the win rate in their names");
  cmd.Add("dir", *dir, "Folder of map files (generate --out)").Required();
  return [dir] { return Run(*dir); };
});

}  // namespace
}  // namespace Creator
