/*
 * Turns the totals of a win-rate test into estimates and prints them. MakeAiReport fills the
 * estimates only when there was a win, and AiReportText shows a dash for the ones left empty.
 */
#include "creator/AiReport.h"

#include <fmt/format.h>
#include <cmath>

namespace Mahjong {
namespace {
std::string Show(const std::optional<double>& v) { return v ? fmt::format("{}", *v) : "-"; }
}  // namespace

// Relies on the default rounding mode: 2.25 becomes 22.5, then 22, then 2.2.
double RoundToTenth(double value) { return std::nearbyint(value * 10.0) / 10.0; }

AiReport MakeAiReport(const TestInfo& info, int plays) {
  AiReport r;
  r.plays = plays;
  r.info = info;
  r.ratio = plays > 0 ? static_cast<double>(info.totalWin) / plays : 0.0;
  if (info.totalWin > 0) {
    // Three seconds per tile, scaled by the win ratio: 40 tiles at a ratio of 0.5 give 60 seconds.
    r.minTime = RoundToTenth(info.minTile * 3.0 * r.ratio);
    r.maxTime = RoundToTenth(info.maxTile * 3.0 * r.ratio);
    r.avgTime = RoundToTenth(info.totalTile * 3.0 * r.ratio / info.totalWin);
    r.avgMove = RoundToTenth(static_cast<double>(info.totalMove) / info.totalWin);
  }
  return r;
}

std::string AiReportText(const AiReport& r) {
  bool won = r.info.totalWin > 0;
  return fmt::format(
      "Win/Lose: {0}/{1}\nWinRate: {2}\nTime (Min-Max-Avg):\n  {3}s {4}s {5}s\nMove (Min-Max-Avg):\n  {6} {7} {8}",
      r.info.totalWin, r.plays - r.info.totalWin, r.ratio, Show(r.minTime), Show(r.maxTime), Show(r.avgTime),
      won ? std::to_string(r.info.minMove) : "-", won ? std::to_string(r.info.maxMove) : "-", Show(r.avgMove));
}

}  // namespace Mahjong
