#pragma once
// The bonus table "Config/BonusConfig" (JSON: {"levels":[{level, fillPercent, percentSpeed,
// bonusValue}]}). Loaded on first use; main thread only.

#include <climits>
#include <map>
#include <string_view>

namespace Mahjong {

struct BonusLevel {
  int level = 0;
  int fillPercent = 0;   // share of the bonus bar one win fills
  int percentSpeed = 0;  // fill speed of the bar, percent per second
  int bonusValue = 0;    // seconds of play time the full bar gives
};

class BonusUtils {
 public:
  static constexpr const char* AssetPath = "Config/BonusConfig";

  static int MinLevel();
  static int MaxLevel();
  // The row of level lv; throws std::out_of_range for a level the table lacks.
  static const BonusLevel& Get(int lv);

  // Replaces the table; throws std::runtime_error naming `source` for text that is not such
  // JSON or a level that repeats.
  static void Load(std::string_view json, std::string_view source);

 private:
  static void EnsureLoaded();

  static inline bool isLoaded = false;
  static inline std::map<int, BonusLevel> levels;
  static inline int minLevel = INT_MAX;  // stays so while the table is empty
  static inline int maxLevel = INT_MIN;
};

}  // namespace Mahjong
