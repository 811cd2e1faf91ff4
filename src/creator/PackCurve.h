#pragma once
// The designer's picture of the packs: every shipped map's win rate along the packs, with what
// it brings for the first time (a special tile, the Collect mode, big tiles), the sheet's target,
// the share of plays lost to a failed deal search, its tile count and its star lines.

#include <optional>
#include <string>
#include <vector>

#include "board/Config.h"
#include "board/MapData.h"
#include "creator/ThumbnailDrawer.h"

namespace Mahjong {

// What a map holds beyond plain tiles, by name: each objective and blocker and power-up kind
// ("PandaTile", "Frozen", "Lightning"; the fence, laid for the ostriches, is not counted),
// "Collect" for the mode and
// "BigTile" for 4 x 4 tiles. Sorted, each once.
std::vector<std::string> SpecialsOf(const MapData& map);

struct CurvePoint {
  int pack = 0;
  int map = 0;
  bool collect = false;
  int tiles = 0;
  double winRate = 0;                            // ratio of the AI test's plays won
  double lostToDeal = 0;                         // ratio of plays lost because the deal search found no solvable deal
  std::optional<double> target;                  // the sheet's target ratio, when a row builds the map
  int star1 = 0, star2 = 0, star3 = 0, max = 0;  // seconds of the pack's star line
  std::vector<std::string> specials;             // SpecialsOf the map
  std::vector<std::string> firsts;               // the specials no earlier map (pack, then map order) holds
};

// Fills every point's firsts from the specials, walking the points in (pack, map) order.
void MarkFirstAppearances(std::vector<CurvePoint>& points);

// How a pack climbs: Spearman's rho of map number against win rate (ties share their mean rank;
// -1 when every later map is harder), the pairs where a later map wins 5 or more points more
// often than an earlier one, and the median win rate.
struct PackFigures {
  int pack = 0;
  double rho = 0;
  int inversions = 0;
  double median = 0;
};
std::vector<PackFigures> SummarizePacks(const std::vector<CurvePoint>& points);

// The chart: win rates (Classic and Collect in two colours, the target as a grey tick, the share
// lost to the deal search as a red bar), the packs apart, each first appearance labelled; below
// it the tile counts and the three star lines as shares of the clock.
Image DrawCurve(const std::vector<CurvePoint>& points);

}  // namespace Mahjong
