#pragma once
// Turns a generation run into the game's level packs: picks for every row of the sheet a map
// whose win rate lies in the row's target window, checks that the game can start it, and derives
// the pack's star table from the map's size and win rate.
//
// Star rule. From the AI test of the map: r the win ratio, P the pairs a won play takes (half
// the average tiles removed), m the seconds a matched pair adds to the clock (the game's
// GameConfig). A person's pace for three stars is StarPace(pack) seconds a pair, plus 2 (1 - r)
// on harder maps, which need thought: b = StarPace(pack) + 2 (1 - r). The time budget is
// max = P * 1.5 b rounded up to 5 s. A player who clears the map at a pace of p seconds per pair
// ends with max - P p + P m seconds, so the thresholds are that figure at the paces 1.5 b (one
// star), 1.25 b (two) and b (three), rounded to whole seconds.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/MapData.h"
#include "creator/MainMapInfo.h"
#include "creator/WinRate.h"

namespace Mahjong {

class Workers;

struct StarLine {
  int star1 = 0, star2 = 0, star3 = 0, max = 0;
};
// Seconds a pair a person takes for three stars on an easy map of this pack: 3 on pack 1, then
// 0.2 s quicker per pack, down to 2 from pack 6 on.
double StarPace(int pack);
// The star rule above; info must hold at least one win.
StarLine ComputeStars(const TestInfo& info, int plays, int pack, float matchedTilesScore);
// "map,star1,star2,star3,max\n" then "n,star1,star2,star3,max\n" for maps 1 to lines.size().
std::string StarTableText(const std::vector<StarLine>& lines);

// Why the game could not start this map well, or nothing: a layer with tiles but no dealt pair,
// an odd dealt count, a Collect map without animals. Tutorial maps keep their faces: they must
// then be clearable as they stand.
std::optional<std::string> FindShippingProblem(const MapData& map, bool tutorial);
// The level-start search on this map (seeded): true when it dealt within its time limit.
bool StartsInTime(MapData map, bool shuffling, uint64_t seed, double* elapsedMs = nullptr);

// The level-start search on this map, run here without its time limit and seeded as the game's
// worker seeds it: whether the smart player clears the board it deals (whether the search found
// a solvable deal rather than handing out its last try). The same answer on any machine.
bool SearchFindsClearedDeal(MapData map, uint64_t seed);

struct PickedMap {
  std::filesystem::path path;
  MapData map;
  int winRate = 0;  // percent, from the file name
};
// The level starts tried per candidate are seeded 1 to ShippedStartSeeds, as `deal --seed S`
// deals them; a map ships when the search finds a deal the smart player clears in at least
// ShippedStartClears of them.
constexpr int ShippedStartSeeds = 20;
constexpr int ShippedStartClears = 19;
// How many of those level starts find a deal the smart player clears (SearchFindsClearedDeal).
int ClearedLevelStarts(const MapData& map);

// The maps of "{generatedDir}/{lvId}" inside the row's target window, nearest the target first
// (ties by file index), that pass FindShippingProblem: the first whose level starts reach
// ShippedStartClears, else the one with the most cleared starts (at least one; the first among
// equals), else nothing. The choice depends on the seeded searches only, not on how fast this
// machine runs them, so a rebuild picks the same maps (the shipped-map test checks every map
// against the game's time limit). rejected (may be null) collects one line per map passed over;
// clears (may be null) receives the picked map's count.
std::optional<PickedMap> PickMap(const MainMapInfo& row, const std::filesystem::path& generatedDir,
                                 std::vector<std::string>* rejected, int* clears = nullptr);

// The pack and map a row ships as: cells 1 and 4 of the sheet. Throws SpecRowError when they
// are not positive whole numbers.
std::pair<int, int> ShippedAs(const MainMapInfo& row);

}  // namespace Mahjong
