// lumora-creator to-collect: turns a folder of maps into Collect maps.

#include <iostream>

#include "FolderTestCommand.h"

namespace Creator {
namespace {

int Run(const FolderTestArgs& a) {
  std::vector<Mahjong::CollectRename> moves = RunOverFolder(
      a, "to-collect", [](auto&&... args) { return Mahjong::ConvertToCollect(std::forward<decltype(args)>(args)...); });
  for (const auto& m : moves) std::cout << m.from.filename().string() << " -> " << m.to.filename().string() << '\n';
  return ExitOk;
}

const CommandRegistration registration(24, [](CLI::App& app) {
  auto args = std::make_shared<FolderTestArgs>();
  auto* cmd = app.add_subcommand(
      "to-collect",
      "Turn every .bytes map of a folder into a Collect map, test it again and rename it by its win rate");
  AddFolderTestOptions(cmd, *args, "Folder of map files (each with its thumbnail)");
  return [args] { return Run(*args); };
});

}  // namespace
}  // namespace Creator
