#pragma once
// The AI test of a map: the win-rate test over the map's tiles and the figures the designer
// reads from it (win ratio, time and move estimates).

#include <optional>
#include <string>

#include "creator/WinRate.h"

namespace Mahjong {

struct AiReport {
  int plays = 0;
  TestInfo info;
  double ratio = 0;  // wins / plays, 0 without plays
  // Estimates in seconds and moves, rounded to one decimal (halves to even); empty without wins.
  std::optional<double> minTime, maxTime, avgTime, avgMove;
};

// Derives the figures from a test of `plays` plays.
AiReport MakeAiReport(const TestInfo& info, int plays);
// "Win/Lose: {0}/{1}\nWinRate: {2}\nTime (Min-Max-Avg):\n  {3}s {4}s {5}s\nMove (Min-Max-Avg):\n  {6} {7} {8}";
// a figure that has no value (no win) reads "-".
std::string AiReportText(const AiReport& result);
// One decimal, halves to even.
double RoundToTenth(double value);

}  // namespace Mahjong
