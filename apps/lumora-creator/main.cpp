#include <iostream>
#include <map>

#include "Command.h"

namespace Creator {
namespace {
std::multimap<int, CommandRegistration::Setup>& Registry() {
  static std::multimap<int, CommandRegistration::Setup> registry;
  return registry;
}
}  // namespace

CommandRegistration::CommandRegistration(int order, Setup setup) { Registry().emplace(order, std::move(setup)); }

}  // namespace Creator

int main(int argc, char** argv) {
  CLI::App app{"lumora-creator: the level designer's tool for Lumora maps"};
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App*, std::function<int()>>> commands;
  for (auto& entry : Creator::Registry()) {
    auto& setup = entry.second;
    auto run = setup(app);
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : Creator::ExitBadInput;
  }
  for (auto& [sub, run] : commands) {
    if (!sub->parsed()) continue;
    try {
      return run();
    } catch (const Creator::BadInput& e) {
      std::cerr << "lumora-creator: " << e.what() << "\n";
      return Creator::ExitBadInput;
    } catch (const std::exception& e) {
      std::cerr << "lumora-creator: " << e.what() << "\n";
      return Creator::ExitFailed;
    }
  }
  return Creator::ExitBadInput;
}
