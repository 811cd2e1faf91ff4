#pragma once
// One row of the level specification sheet (CSV as a spreadsheet exports it, data/Csv.h), and
// the reader of a whole sheet.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/Types.h"
#include "creator/SpecialTileData.h"

namespace Mahjong {

class SpecialTileService;

// A row that breaks the sheet's format; what() is one line naming the line and the cell.
struct SpecRowError : std::runtime_error {
  SpecRowError(int line, int cell, const std::string& message);
  int line;             // 1-based line of the file
  int cell;             // 0-based cell index, -1 for the whole row
  std::string message;  // without the line and cell
};

struct MainMapInfo {
  static constexpr int LvIdRowIdx = 0;
  static constexpr int ModeRowIdx = 2;
  static constexpr int ObjectiveRowIdx = 3;
  static constexpr int WidthRowIdx = 6;
  static constexpr int HeightRowIdx = 7;
  static constexpr int LayerRowIdx = 8;
  static constexpr int BlockerRowIdx = 9;
  static constexpr int PowerupRowIdx = 10;
  static constexpr int AmountRowIdx = 11;
  static constexpr int WinRateRowIdx = 12;
  static constexpr int SymmetryRowIdx = 13;
  static constexpr int BaseFillRowIdx = 14;
  static constexpr int OddPriorityRowIdx = 15;
  static constexpr int Star1RowIdx = 16;
  static constexpr int Star2RowIdx = 17;
  static constexpr int Star3RowIdx = 18;
  static constexpr int RewardRowIdx = 19;
  static constexpr int CellCount = 20;

  int lvId = 0;
  int width = 0;       // normal tiles, 1 to 8 (the board has twice as many columns)
  int height = 0;      // normal tiles, 1 to 9
  int layer = 0;       // 1 to 6
  int amount = 0;      // tiles of the map, the fence not counted
  float fillRate = 0;  // share of the bottom layer to cover (cell in percent)
  float winRate = 0;   // target win ratio (cell in percent)
  Symmetry symmetry = Symmetry::None;
  int oddPriority = 0;
  int reward = 0;
  PlayMode mode = PlayMode::Classic;
  int star1 = 0;
  int star2 = 0;
  int star3 = 0;
  std::vector<ObjectiveData> objectiveData;
  std::vector<BlockerData> blockerData;
  std::vector<PowerupData> powerupData;
  std::vector<std::string> cells;  // the raw row (cells 1, 4 and 5 are free for notes)
  int line = 0;                    // 1-based line of the sheet

  MainMapInfo() = default;
  // Parses one row; the list cells go through specialTileService.Process and the row keeps the
  // three lists it produced. Throws SpecRowError (line 0) naming the bad cell.
  MainMapInfo(const std::vector<std::string>& rowCells, SpecialTileService& specialTileService);
};

// Rows of a sheet: the first record is a header, rows whose cell 0 is empty are skipped; a row's
// line is the line it starts on (quoted cells may hold commas and line breaks). Throws SpecRowError for the first bad
// row (and for a level id that two rows share, since their files would overwrite each other).
std::vector<MainMapInfo> ParseSpecification(std::string_view text);
// Reads the file; throws DataUtils::FileError when it cannot be read, SpecRowError for a bad row.
std::vector<MainMapInfo> GetDataFrom(const std::string& path);

}  // namespace Mahjong
