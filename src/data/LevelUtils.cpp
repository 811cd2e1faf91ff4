/*
 * Parses rank rows into a vector sorted by rank number, plus an index from rank number to position
 * in that vector. The look-ups go through EnsureLoaded, which calls Load the first time; a direct
 * call to Load replaces the table. Both containers are static and must change together, since the
 * index is only right for the vector it was built from.
 */
#include "data/LevelUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "base/Log.h"
#include "data/Csv.h"
#include "data/RequiredResource.h"

namespace Mahjong {

namespace {
// Succeeds only when the whole trimmed text is a number: "12x" stops early and fails. On failure
// value may already have been changed.
bool ParseInt(std::string_view text, int& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}
}  // namespace

void LevelUtils::EnsureLoaded() {
  // An empty table means not loaded yet; Load never stores an empty one.
  if (!levels.empty()) return;
  Load(Resources::LoadRequiredText(AssetPath), AssetPath);
}

void LevelUtils::Load(std::string_view text, std::string_view source) {
  std::vector<LevelInfo> loaded;
  const auto records = DataUtils::ParseCsv(text, source);
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& fields = records[r].cells;
    const int i = records[r].line - 1;
    // A blank line is skipped without a log entry.
    if (fields.size() == 1 && fields[0].empty()) continue;
    int level = 0;
    int amount = 0;
    if (fields.size() < 3 || !ParseInt(fields[0], level) || !ParseInt(fields[1], amount)) {
      ErrorLog(fmt::format("There is st wrong with level Config: {}", i));
      continue;
    }
    loaded.emplace_back(level, amount, std::string(fields[2]));
  }
  if (loaded.empty()) throw std::runtime_error(fmt::format("{}: the rank table holds no rank", source));
  // MinLevel and MaxLevel take the ends, so the order matters, and the index below stores
  // positions after sorting.
  std::stable_sort(loaded.begin(), loaded.end(),
                   [](const LevelInfo& a, const LevelInfo& b) { return a.level < b.level; });
  std::map<int, std::size_t> index;
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (!index.emplace(loaded[i].level, i).second)
      throw std::runtime_error(fmt::format("{}: rank {} appears twice", source, loaded[i].level));
  // Replaced only after every check has passed, so a Load that throws leaves the previous table in
  // use. References handed out earlier do not survive this.
  levels = std::move(loaded);
  byLevel = std::move(index);
}

const std::vector<LevelInfo>& LevelUtils::All() {
  EnsureLoaded();
  return levels;
}

const LevelInfo& LevelUtils::MinLevel() { return All().front(); }

const LevelInfo& LevelUtils::MaxLevel() { return All().back(); }

const LevelInfo& LevelUtils::GetLv(int lv) {
  EnsureLoaded();
  const auto found = byLevel.find(lv);
  return found == byLevel.end() ? levels.back() : levels[found->second];
}

const LevelInfo& LevelUtils::GetCurrentLv(int totalExp) {
  // With amounts 10 and 30, a total of 9 gives the first rank, 10 already gives the second, and 30
  // or more falls through to the last.
  for (const LevelInfo& info : All())
    if (info.amount > totalExp) return info;
  return levels.back();
}

}  // namespace Mahjong
