#pragma once
// The rank table "Config/LevelConfig": ranks by number, each left behind at a total star
// count. Loaded on first use; main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Mahjong {

struct LevelInfo {
  LevelInfo(int level, int amount, std::string name) : level(level), amount(amount), name(std::move(name)) {}
  int level;   // the rank number
  int amount;  // the total star count at which this rank is left behind
  std::string name;
};

class LevelUtils {
 public:
  static constexpr const char* AssetPath = "Config/LevelConfig";

  static const LevelInfo& MinLevel();
  static const LevelInfo& MaxLevel();
  // The rank numbered lv; MaxLevel when there is none.
  static const LevelInfo& GetLv(int lv);
  static int GetValueForLv(int lv) { return GetLv(lv).amount; }
  // The first rank, in rank order, whose amount exceeds totalExp; MaxLevel past the last.
  static const LevelInfo& GetCurrentLv(int totalExp);
  static const std::vector<LevelInfo>& All();

  // Replaces the table with the rows of a comma-separated text (header line skipped). A row
  // whose rank or amount is not an integer is logged and skipped. Throws std::runtime_error
  // naming `source` when no rank is left or a rank number repeats.
  static void Load(std::string_view text, std::string_view source);

 private:
  static void EnsureLoaded();

  static inline std::vector<LevelInfo> levels;  // by rank number, ascending
  static inline std::map<int, std::size_t> byLevel;
};

}  // namespace Mahjong
