#pragma once
// In-memory progress records: of one map, of one pack, and of the event pack's maps.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/OrderedMap.h"

namespace Mahjong {

struct LevelData {
  LevelData() = default;
  LevelData(int id, int star, int finishCount) { Refresh(id, star, finishCount); }
  void Refresh(int id, int star, int finishCount) {
    Id = id;
    Star = star;
    FinishedCount = finishCount;
  }

  int Id = 0;
  int Star = -1;  // best star count; -1 for a record made but not yet filled
  int FinishedCount = 0;
};

struct PackData {
  PackData() = default;
  PackData(int id, int completed, int totalStar) { Refresh(id, completed, totalStar); }
  void Refresh(int id, int completed, int totalStar) {
    Id = id;
    TotalCompletedMap = completed;
    TotalStar = totalStar;
  }

  int Id = 0;
  int TotalCompletedMap = 0;  // maps of the pack with a progress record
  int TotalStar = 0;          // sum of their best stars
};

struct EventLevelData {
  EventLevelData(int id, float star1, float star2, float star3, float max, std::vector<std::int8_t> data, int star)
      : id(id), star1(star1), star2(star2), star3(star3), max(max), data(std::move(data)), star(star) {}

  int id;
  float star1, star2, star3;      // star thresholds, seconds left
  float max;                      // time budget
  std::vector<std::int8_t> data;  // the embedded map file
  int star;                       // best stars
  int finishedCount = 0;
  std::filesystem::path file;  // the file it was read from, where saves go; empty for a new map
};

struct EventPackData {
  int currentMap = 1;
  int totalStars = 0;
  std::string name;
  std::filesystem::path bg;  // the background picture's file; empty when the event has none
  OrderedMap<int, EventLevelData> levels;
};

using PackList = OrderedMap<int, PackData>;
using LevelList = OrderedMap<int, LevelData>;

}  // namespace Mahjong
