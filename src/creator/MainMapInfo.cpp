#include "creator/MainMapInfo.h"

#include <fmt/format.h>

#include <map>

#include "creator/SpecialTileService.h"
#include "data/Csv.h"
#include "data/FileIO.h"

namespace Mahjong {
namespace {

const char* CellName(int cell) {
  switch (cell) {
    case MainMapInfo::LvIdRowIdx: return "level id";
    case MainMapInfo::ModeRowIdx: return "mode";
    case MainMapInfo::ObjectiveRowIdx: return "objectives";
    case MainMapInfo::WidthRowIdx: return "width";
    case MainMapInfo::HeightRowIdx: return "height";
    case MainMapInfo::LayerRowIdx: return "layers";
    case MainMapInfo::BlockerRowIdx: return "blockers";
    case MainMapInfo::PowerupRowIdx: return "power-ups";
    case MainMapInfo::AmountRowIdx: return "amount";
    case MainMapInfo::WinRateRowIdx: return "win rate";
    case MainMapInfo::SymmetryRowIdx: return "symmetry";
    case MainMapInfo::BaseFillRowIdx: return "fill rate";
    case MainMapInfo::OddPriorityRowIdx: return "odd priority";
    case MainMapInfo::Star1RowIdx: return "star 1";
    case MainMapInfo::Star2RowIdx: return "star 2";
    case MainMapInfo::Star3RowIdx: return "star 3";
    case MainMapInfo::RewardRowIdx: return "reward";
    default: return "cell";
  }
}

// A row shorter than the sheet's full width reads as if its missing trailing cells were empty, so
// callers need no length check.
std::string Cell(const std::vector<std::string>& cells, int i) {
  return i < static_cast<int>(cells.size()) ? cells[i] : "";
}

int IntCell(const std::vector<std::string>& cells, int i, int lo, int hi) {
  int v = 0;
  std::string text = Cell(cells, i);
  if (!ParseIntCell(text, v)) throw SpecRowError(0, i, fmt::format("\"{}\" is not a whole number", text));
  if (v < lo || v > hi) throw SpecRowError(0, i, fmt::format("{} is outside {} to {}", v, lo, hi));
  return v;
}

// Takes a percentage and returns a ratio: a cell of 45 gives 0.45.
float PercentCell(const std::vector<std::string>& cells, int i) {
  float v = 0;
  std::string text = Cell(cells, i);
  if (!ParseFloatCell(text, v)) throw SpecRowError(0, i, fmt::format("\"{}\" is not a number", text));
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(v >= 0 && v <= 100)) throw SpecRowError(0, i, fmt::format("{} is outside 0 to 100 (percent)", text));
  return v / 100.0f;
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\"") == std::string_view::npos; }

}  // namespace

// The base gets the full text for what(), while message keeps the bare reason so that the error
// can be rebuilt with another line without nesting prefixes. A negative cell leaves the cell part
// out.
SpecRowError::SpecRowError(int line_, int cell_, const std::string& message)
    : std::runtime_error(cell_ < 0 ? fmt::format("line {}: {}", line_, message)
                                   : fmt::format("line {}, cell {} ({}): {}", line_, cell_, CellName(cell_), message)),
      line(line_),
      cell(cell_),
      message(message) {}

MainMapInfo::MainMapInfo(const std::vector<std::string>& rowCells, SpecialTileService& specialTileService)
    : cells(rowCells) {
  lvId = IntCell(cells, LvIdRowIdx, 0, 1'000'000);
  // The range check comes before the cast, so no number outside 0 to 1 reaches the enum; symmetry
  // below does the same with 0 to 3.
  mode = static_cast<PlayMode>(IntCell(cells, ModeRowIdx, 0, 1));
  width = IntCell(cells, WidthRowIdx, 1, 8);
  height = IntCell(cells, HeightRowIdx, 1, 9);
  layer = IntCell(cells, LayerRowIdx, 1, 6);
  // The upper bound needs width, height and layer to be parsed already. A row of 8 by 9 with 6
  // layers allows at most 432 tiles.
  amount = IntCell(cells, AmountRowIdx, 2, width * height * layer);
  winRate = PercentCell(cells, WinRateRowIdx);
  symmetry = static_cast<Symmetry>(IntCell(cells, SymmetryRowIdx, 0, 3));
  fillRate = PercentCell(cells, BaseFillRowIdx);
  oddPriority = IntCell(cells, OddPriorityRowIdx, 0, 3);
  star1 = IntCell(cells, Star1RowIdx, -1'000'000, 1'000'000);
  star2 = IntCell(cells, Star2RowIdx, -1'000'000, 1'000'000);
  star3 = IntCell(cells, Star3RowIdx, -1'000'000, 1'000'000);
  reward = IntCell(cells, RewardRowIdx, -1'000'000, 1'000'000);
  // The three lists are parsed one at a time so that an error names its own cell.
  const int listCells[3] = {ObjectiveRowIdx, BlockerRowIdx, PowerupRowIdx};
  for (int cell : listCells) {
    try {
      if (cell == ObjectiveRowIdx) ParseObjectives(Cell(cells, cell));
      if (cell == BlockerRowIdx) ParseBlockers(Cell(cells, cell));
      if (cell == PowerupRowIdx) ParsePowerups(Cell(cells, cell));
    } catch (const SpecFormatError& e) {
      throw SpecRowError(0, cell, e.what());
    }
  }
  specialTileService.Process(Cell(cells, ObjectiveRowIdx), Cell(cells, BlockerRowIdx), Cell(cells, PowerupRowIdx));
  // The lists are copied out because the same service processes the next row as well.
  objectiveData = specialTileService.objectives;
  blockerData = specialTileService.blockers;
  powerupData = specialTileService.powerups;
}

std::vector<MainMapInfo> ParseSpecification(std::string_view text) {
  std::vector<MainMapInfo> rows;
  std::map<int, int> lineOfId;
  SpecialTileService service;
  std::vector<DataUtils::CsvRecord> records;
  try {
    records = DataUtils::ParseCsv(text, "");
  } catch (const DataUtils::CsvError& e) {
    // A CSV error concerns the record as a whole, so it is passed on with cell -1.
    throw SpecRowError(e.line(), -1, e.reason());
  }
  for (size_t r = 1; r < records.size(); ++r) {
    const auto& cells = records[r].cells;
    const int lineNo = records[r].line;
    // Tested before parsing, so spacer and note rows are not held to the cell rules.
    if (IsBlank(cells[0])) continue;
    try {
      MainMapInfo row(cells, service);
      row.line = lineNo;
      // emplace leaves an existing entry alone, so on a duplicate the message names the line that
      // used the id first.
      auto [it, fresh] = lineOfId.emplace(row.lvId, lineNo);
      if (!fresh) {
        throw SpecRowError(lineNo, MainMapInfo::LvIdRowIdx,
                           fmt::format("level id {} is already used on line {}", row.lvId, it->second));
      }
      rows.push_back(std::move(row));
    } catch (const SpecRowError& e) {
      // A non-zero line means the error is already complete, as with the duplicate id above; only
      // errors from the row parser are rebuilt with lineNo.
      if (e.line != 0) throw;
      throw SpecRowError(lineNo, e.cell, e.message);
    }
  }
  return rows;
}

std::vector<MainMapInfo> GetDataFrom(const std::string& path) {
  const auto bytes = DataUtils::LoadFile(path);
  // The view borrows bytes, which lives until the parse returns; the rows hold their own strings.
  return ParseSpecification(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace Mahjong
