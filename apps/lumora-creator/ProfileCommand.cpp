// lumora-creator profile [--json]: the profile and pack progress stored in the data folder in
// use (LUMORA_DATA_DIR or the per-user folder). Read-only: it never writes or repairs a file.
#include <fmt/format.h>

#include <iostream>

#include "Subcommand.h"
#include "data/AppDataFolder.h"
#include "data/ProfileReport.h"

namespace Creator {
namespace {

// Prints the stored player profile, pack progress and reminders. Run finds the data folder, has
// one report built from it and then either dumps that report's JSON whole or walks the same JSON
// to print text, so both forms draw on the same data. StatusText words how reading the profile
// went, which only the text form prints.
const char* StatusText(General::DataUtils::LoadStatus status) {
  switch (status) {
    case General::DataUtils::LoadStatus::Loaded: return "read";
    case General::DataUtils::LoadStatus::Missing: return "none yet, a fresh profile is shown";
    case General::DataUtils::LoadStatus::Damaged:
      return "damaged, a fresh profile is shown (the file is left as it is)";
  }
  return "";
}

int Run(bool json) {
  const auto folder = Mahjong::AppDataFolder();
  const auto report = Mahjong::ReadProfileReport(folder);
  if (json) {
    std::cout << report.json.dump(2) << '\n';
    return ExitOk;
  }
  std::cout << "data folder: " << folder.string() << '\n';
  std::cout << "profile: " << StatusText(report.profileStatus) << '\n';
  // Walks whatever keys the profile holds, so a new field shows up here without a change; dump
  // keeps the quotes around strings.
  for (const auto& [key, value] : report.json["profile"].items())
    std::cout << fmt::format("  {:<26}{}\n", key, value.dump());
  const auto& packs = report.json["packs"];
  std::cout << "packs: " << (packs.empty() ? "no progress yet" : "") << '\n';
  for (const auto& pack : packs)
    std::cout << fmt::format("  pack {}: {} maps won, {} stars\n", pack["id"].get<int>(), pack["completed"].get<int>(),
                             pack["totalStar"].get<int>());
  const auto& reminders = report.json["notifications"];
  std::cout << "reminders: " << (reminders.empty() ? "none scheduled" : "") << '\n';
  // value falls back to 0 or an empty text when a key is absent, unlike the pack fields above,
  // which must be present.
  for (const auto& r : reminders)
    std::cout << fmt::format("  {} at {}: {}\n", r.value("id", 0), r.value("fireTime", ""), r.value("text", ""));
  return ExitOk;
}

const CommandRegistration registration(40, [](CLI::App& app) {
  auto json = std::make_shared<bool>(false);
  Subcommand cmd(app, "profile", "Show the stored profile and pack progress (read-only)");
  cmd.Flag("--json", *json, "One JSON object {\"profile\":{...},\"packs\":[...],\"notifications\":[...]}");
  return [json] { return Run(*json); };
});

}  // namespace
}  // namespace Creator
