// lumora-creator rows SHEET: the sheet's rows as the generator reads them, one line each, so that
// scripts can split and hash rows without parsing CSV themselves.
#include <fmt/format.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "Subcommand.h"
#include "creator/MainMapInfo.h"

namespace Creator {
namespace {

int Run(const std::string& sheet) {
  std::vector<Mahjong::MainMapInfo> rows;
  try {
    rows = Mahjong::GetDataFrom(sheet);
  } catch (const Mahjong::SpecRowError& e) {
    throw BadInput(fmt::format("{}: {}", sheet, e.what()));
  } catch (const std::runtime_error& e) {
    throw BadInput(e.what());
  }
  if (rows.empty()) throw BadInput(fmt::format("{}: no rows below the header line", sheet));
  // The cells as a JSON array keep a quoted cell's commas and line breaks on the row's one line.
  for (const auto& row : rows) std::cout << row.lvId << '\t' << nlohmann::json(row.cells).dump() << '\n';
  return ExitOk;
}

const CommandRegistration registration(21, [](CLI::App& app) {
  auto sheet = std::make_shared<std::string>();
  Subcommand cmd(
      app, "rows",
      "Print every row of a sheet the generator would build: its level id, a tab, its cells as a JSON array");
  cmd.Add("SHEET", *sheet, "Specification sheet (CSV)").Required();
  return [sheet] { return Run(*sheet); };
});

}  // namespace
}  // namespace Creator
