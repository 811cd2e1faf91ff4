#include <iostream>
#include <map>
#include <string>

#include "Command.h"
#include "data/FileIO.h"
#include "data/GameConfig.h"
#include "data/Resources.h"

namespace Creator {
namespace {
std::multimap<int, CommandRegistration::Setup>& Registry() {
  static std::multimap<int, CommandRegistration::Setup> registry;
  return registry;
}

// Errors are reported as exactly one line, whatever the message holds.
int Fail(int status, std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "lumora-creator: " << message << "\n";
  return status;
}
}  // namespace

CommandRegistration::CommandRegistration(int order, Setup setup) { Registry().emplace(order, std::move(setup)); }

void UseGameConfig() {
  using namespace Mahjong;
  if (GameConfigValues::IsLoaded) return;
  if (!Resources::FindResource(GameConfigValues::AssetPath)) {
    throw std::runtime_error(
        "the game's settings (assets/Config/GameConfig.json) were not found: the creator reads them from the "
        "assets folder beside it or above it, or from LUMORA_ASSETS");
  }
  GameConfigValues::EnsureLoaded();
}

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
  std::string names;
  bool known = false;
  for (auto& [sub, run] : commands) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
    known = known || (argc > 1 && sub->check_name(argv[1]));
  }
  if (argc > 1 && argv[1][0] != '-' && !known) {
    return Creator::Fail(Creator::ExitBadInput,
                         "unknown command \"" + std::string(argv[1]) + "\" (commands: " + names + ")");
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Creator::Fail(Creator::ExitBadInput, e.what());
  }
  for (auto& [sub, run] : commands) {
    if (!sub->parsed()) continue;
    try {
      return run();
    } catch (const Creator::BadInput& e) {
      return Creator::Fail(Creator::ExitBadInput, e.what());
    } catch (const Mahjong::DataUtils::NotAFileError& e) {
      // A folder, pipe or device where a file was named: the argument is wrong, not the work.
      return Creator::Fail(Creator::ExitBadInput, e.what());
    } catch (const std::exception& e) {
      return Creator::Fail(Creator::ExitFailed, e.what());
    }
  }
  return Creator::ExitBadInput;
}
