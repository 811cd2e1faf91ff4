/*
 * Summarises maps as text and finds and orders map files on disk. A map's tiles are tallied into
 * list texts and dimensions, which then form one CSV line. Folder listing goes through one scanner
 * that takes a filter, and the browse order re-sorts its result by the win rate read from each
 * file name. Packs of purely numbered files have their own listing, which does not descend into
 * subfolders.
 */
#include "creator/MapSummary.h"

#include <functional>

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <climits>
#include <stdexcept>
#include <tuple>

namespace Mahjong {
namespace {

struct KindCount {
  int type, w, h, count;
};

// A linear search keeps the kinds in the order their first tile appears, so the same tile order
// gives the same text.
void Count(std::vector<KindCount>& kinds, int type, int w, int h) {
  for (auto& k : kinds) {
    if (k.type == type && k.w == w && k.h == h) {
      ++k.count;
      return;
    }
  }
  kinds.push_back({type, w, h, 1});
}

// Each entry is type_count_WxH. Two tiles of type 3 sized 1x1 and one of type 5 sized 2x2 give
// [3_2_1x1;5_1_2x2]. Entries are joined by semicolons, not commas, so a list stays one cell in
// DataCsvLine.
std::string ListText(const std::vector<KindCount>& kinds) {
  if (kinds.empty()) return "";
  std::string s = "[";
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i) s += ';';
    s += fmt::format("{}_{}_{}x{}", kinds[i].type, kinds[i].count, kinds[i].w, kinds[i].h);
  }
  return s + "]";
}

// Succeeds only if the number uses up the whole text, so "12a" fails, as does a value too large
// for int. A leading minus is accepted.
bool ParsePart(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

MapListTexts DescribeMap(const MapData& map) {
  MapListTexts t;
  std::vector<KindCount> objectives, blockers, powerups;
  // Starting the layer at INT_MIN lets a map whose layers are all negative report its true
  // maximum; an empty map reports 0.
  int maxX = 0, maxY = 0, maxL = map.tiles.empty() ? 0 : INT_MIN;
  for (const TileData& tile : map.tiles) {
    maxX = std::max(maxX, tile.gridX);
    maxY = std::max(maxY, tile.gridY);
    maxL = std::max(maxL, tile.gridL);
    // Counts every tile, fence tiles included, though those are left out of the objective list.
    ++t.amount;
    if (tile.objectiveType != ObjectiveType::None && tile.objectiveType != ObjectiveType::FenceTile) {
      // Tile sizes are stored in half-tile units, so a 2 by 2 tile is listed as 1x1.
      Count(objectives, static_cast<int>(tile.objectiveType), tile.width / 2, tile.height / 2);
    }
    if (tile.blockerType != BlockerType::None) {
      Count(blockers, static_cast<int>(tile.blockerType), tile.width / 2, tile.height / 2);
    }
    if (tile.powerupType != PowerupType::None) {
      Count(powerups, static_cast<int>(tile.powerupType), tile.width / 2, tile.height / 2);
    }
  }
  t.objectiveRaw = ListText(objectives);
  t.blockerRaw = ListText(blockers);
  t.powerupRaw = ListText(powerups);
  // Rounds up from the half-tile grid: a largest gridX of 15 gives width 8, while 14 gives 7.
  t.width = (maxX + 1) / 2;
  t.height = (maxY + 1) / 2;
  t.maxLayer = maxL;
  return t;
}

// "map_12_3_45" gives map 12, index 3, win rate 45. An extra underscore makes an extra or empty
// part, and either one rejects the name.
std::optional<MapFileName> ParseMapFileName(std::string_view stem) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = stem.find('_', start);
    parts.push_back(stem.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  MapFileName n;
  if (parts.size() != 4 || parts[0] != "map" || !ParsePart(parts[1], n.mapId) || !ParsePart(parts[2], n.index) ||
      !ParsePart(parts[3], n.winRate)) {
    return std::nullopt;
  }
  return n;
}

namespace {
// generate's folders are named by level id; other folders (an editor's export packs) are not read.
bool IsNumberName(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

std::vector<std::filesystem::path> ListMapFiles(const std::filesystem::path& dir) {
  return ListFilesOfFolder(dir, [](const std::filesystem::path& p) { return p.extension() == ".bytes"; });
}

std::vector<std::filesystem::path> ListFilesOfFolder(const std::filesystem::path& dir,
                                                     const std::function<bool(const std::filesystem::path&)>& keep) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error(fmt::format("{}: not a folder", dir.string()));
  std::vector<std::filesystem::path> files;
  // generate writes {dir}/{lvId}/map_*.bytes: those subfolders are read as well.
  std::function<void(const std::filesystem::path&, bool)> walk = [&](const std::filesystem::path& f, bool d) {
    std::error_code scanError;
    for (const auto& entry : std::filesystem::directory_iterator(f, scanError)) {
      std::error_code typeError;
      // An entry whose type cannot be read counts as neither file nor folder and is skipped
      // without ending the scan.
      if (entry.is_regular_file(typeError) && keep(entry.path())) files.push_back(entry.path());
      if (d && entry.is_directory(typeError) && IsNumberName(entry.path())) walk(entry.path(), false);
    }
    if (scanError) throw std::runtime_error(fmt::format("{}: {}", f.string(), scanError.message()));
  };
  walk(dir, true);
  // The folder's own files first, then each level folder's.
  const std::filesystem::path top = (dir / "").parent_path();
  std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
    const bool aTop = a.parent_path() == top, bTop = b.parent_path() == top;
    return aTop != bTop ? aTop : a < b;
  });
  return files;
}

std::vector<std::filesystem::path> BrowseOrder(const std::filesystem::path& dir) {
  auto files = ListMapFiles(dir);
  auto key = [](const std::filesystem::path& p) {
    auto n = ParseMapFileName(p.stem().string());
    // Names that parse come first, by rising win rate, then by file name as text, so map_5_10_30
    // precedes map_5_2_30. Equal names from different level folders keep the order of
    // ListMapFiles.
    return std::make_tuple(n ? 0 : 1, n ? n->winRate : 0, p.filename().string());
  };
  std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return files;
}

std::vector<std::filesystem::path> PackMapOrder(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error(fmt::format("{}: not a folder", dir.string()));
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::error_code typeError;
    const std::string name = entry.path().filename().string();
    // At most six digits keeps std::stoi below within int, and refusing a leading zero means no
    // two names share a number. IsNumberName rejects an empty name before name[0] is read.
    if (entry.is_regular_file(typeError) && name.size() <= 6 && IsNumberName(entry.path()) && name[0] != '0')
      files.push_back(entry.path());
  }
  if (ec) throw std::runtime_error(fmt::format("{}: {}", dir.string(), ec.message()));
  auto number = [](const std::filesystem::path& p) { return std::stoi(p.filename().string()); };
  // Compared as numbers, so 9 comes before 10.
  std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return number(a) < number(b); });
  return files;
}

// The last cell joins the size as width x height x top layer, and the line ends with its own
// newline, so lines can be appended directly.
std::string DataCsvLine(std::string_view stem, const MapData& map, double winRatio) {
  MapListTexts t = DescribeMap(map);
  return fmt::format("{},{},{},{},{},{},{},{},{},{}x{}x{}\n", stem, static_cast<int>(map.playMode), t.objectiveRaw,
                     map.moveLimit, map.timeLimit, t.blockerRaw, t.powerupRaw, t.amount, winRatio, t.width, t.height,
                     t.maxLayer);
}

}  // namespace Mahjong
