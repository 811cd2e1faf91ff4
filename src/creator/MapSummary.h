#pragma once
// What the designer reads about a map file: its special tiles as list texts, its size, and its
// line in a folder's data.csv; and the map files of a folder in listing and browse order.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/MapData.h"

namespace Mahjong {

struct MapListTexts {
  std::string objectiveRaw;  // e.g. [3_4_1x1;0_2_2x2]; the fence is not counted; empty when none
  std::string blockerRaw;
  std::string powerupRaw;
  int width = 0;     // (largest gridX + 1) / 2
  int height = 0;    // (largest gridY + 1) / 2
  int maxLayer = 0;  // largest gridL
  int amount = 0;    // tiles, the fence included
};

MapListTexts DescribeMap(const MapData& map);

// The parts of a batch file name "map_{id}_{index}_{winRate}" (without extension).
struct MapFileName {
  int mapId = 0;
  int index = 0;
  int winRate = 0;
};
std::optional<MapFileName> ParseMapFileName(std::string_view stem);

// The ".bytes" files of dir and of its subfolders named by a level id (generate's {lvId}
// folders), the folder's own first, by path. Throws std::runtime_error when dir is not a readable folder.
std::vector<std::filesystem::path> ListMapFiles(const std::filesystem::path& dir);
// The regular files of dir and of its level-id subfolders that keep(path) accepts, the folder's own first, by path.
std::vector<std::filesystem::path> ListFilesOfFolder(const std::filesystem::path& dir,
                                                     const std::function<bool(const std::filesystem::path&)>& keep);
// The same files ordered by the win rate in their names, ascending (ties by name); files whose
// names carry no win rate come last.
std::vector<std::filesystem::path> BrowseOrder(const std::filesystem::path& dir);
// A shipped pack folder's maps (files named 1, 2, ... without extension), by number. Throws
// std::runtime_error when dir is not a readable folder.
std::vector<std::filesystem::path> PackMapOrder(const std::filesystem::path& dir);

constexpr const char* DataCsvHeader = "Name,ModeId,Objective,Moves,TimeLimit,Blockers,PowerUps,Amount,WinRate,WxHxL\n";
// One line of data.csv (with its line feed) for the file named stem.
std::string DataCsvLine(std::string_view stem, const MapData& map, double winRatio);

}  // namespace Mahjong
