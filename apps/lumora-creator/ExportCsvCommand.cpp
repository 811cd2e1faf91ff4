// lumora-creator export-csv: the data.csv summary of a folder of maps.

#include <iostream>

#include "FolderTestCommand.h"

namespace Creator {
namespace {

// RunOverFolder loads the maps once as a check, shows the progress and turns unreadable input into
// BadInput. The empty second function adds no further condition on a map. Standard output gets
// just the CSV's path, so a script can capture it.
int Run(const FolderTestArgs& a) {
  std::filesystem::path path = RunOverFolder(
      a, "export-csv", [](auto&&... args) { return Mahjong::ExportDataCsv(std::forward<decltype(args)>(args)...); },
      [](const std::filesystem::path&) {});
  std::cout << path.string() << '\n';
  return ExitOk;
}

const CommandRegistration registration(23, [](CLI::App& app) {
  // Shared with the returned action, because parsing fills it after this function has ended.
  auto args = std::make_shared<FolderTestArgs>();
  Subcommand cmd(
      app, "export-csv",
      "AI-test every .bytes map of a folder and of its subfolders (generate's output) and write its data.csv");
  AddFolderTestOptions(cmd, *args, "Folder of map files (generate --out)");
  return [args] {
    UseGameConfig();
    return Run(*args);
  };
});

}  // namespace
}  // namespace Creator
