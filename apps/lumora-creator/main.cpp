/*
 * Builds the command line from the commands registered through CommandRegistration, parses it and
 * runs the chosen one. Registrations gather in Registry(); main calls each setup on the app, keeps
 * the run function it returns beside its subcommand, and after a successful parse calls the one
 * whose subcommand was parsed. Errors caught on the way become one line on stderr through Fail,
 * with an exit status.
 */
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "Command.h"
#include "data/FileIO.h"
#include "data/GameConfig.h"
#include "data/Resources.h"

namespace Creator {
namespace {
// Built on the first call, so a CommandRegistration constructed during static initialization finds
// it ready whichever file is initialized first. Commands with an equal order keep their order of
// insertion.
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

// Looks for the settings file before loading it, so that a misplaced folder gives a message naming
// where it is expected. Thrown from a command's run, the error ends as ExitFailed in main's last
// handler.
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
  CLI::App app{"lumora-creator: the level designer's tool for Lumora maps", "lumora-creator"};
  app.set_version_flag("--version", std::string("lumora-creator ") + LUMORA_CREATOR_VERSION);
  // Set before the subcommands are added, because they copy the option defaults when they are
  // created.
  app.option_defaults()->always_capture_default();
  app.require_subcommand(0, 1);
  app.footer(
      "Exit status: 0 done, 1 the work ran but partly failed (one line per failure on stderr), 2 bad input "
      "(one line on stderr).\n"
      "Where a command reads or writes one file, - means standard input or output.\n"
      "Run 'lumora-creator COMMAND --help' for a command's options and their defaults.");
  app.add_subcommand("help", "Print this usage, or with a command's name that command's help");
  std::vector<std::pair<CLI::App*, std::function<int()>>> commands;
  for (auto& entry : Creator::Registry()) {
    auto& setup = entry.second;
    auto run = setup(app);
    // Each setup must add its own subcommand to the app: the last one added is taken as the one
    // this run function belongs to.
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  }
  std::string names;
  bool known = false;
  for (auto& [sub, run] : commands) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
    known = known || (argc > 1 && sub->check_name(argv[1]));
  }
  known = known || (argc > 1 && std::string_view(argv[1]) == "help");
  // A bare call or "help" prints the usage; the bare call is still a missing command.
  if (argc == 1) {
    std::cerr << app.help();
    return Creator::ExitBadInput;
  }
  if (std::string_view(argv[1]) == "help" && argc <= 3) {
    if (argc == 2) {
      std::cout << app.help();
      return Creator::ExitOk;
    }
    for (auto& [sub, run] : commands) {
      if (!sub->check_name(argv[2])) continue;
      std::cout << sub->help();
      return Creator::ExitOk;
    }
    return Creator::Fail(Creator::ExitBadInput,
                         "unknown command \"" + std::string(argv[2]) + "\" (commands: " + names + ")");
  }
  // Catches an unknown command ahead of the parser, to list the valid names; a first word with a
  // dash is left to the parser as an option.
  if (argc > 1 && argv[1][0] != '-' && !known) {
    return Creator::Fail(Creator::ExitBadInput,
                         "unknown command \"" + std::string(argv[1]) + "\" (commands: " + names + ")");
  }
  // CLI11 derives its help and version signals from ParseError, so they are caught first;
  // otherwise they would be reported as bad input.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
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
