/*
 * Holds the bonus levels in a static map, read from JSON when a getter first needs them or
 * replaced by calling Load directly. Load collects rows in local variables and replaces the static
 * ones only after the whole text has passed, so a failed load leaves the former table in use.
 */
#include "data/BonusUtils.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "data/JsonNumbers.h"
#include "data/RequiredResource.h"

namespace Mahjong {

namespace {
// A whole number that fits an int; a missing optional field is 0.
int IntField(const nlohmann::json& row, const char* key, bool required = false) {
  const auto found = row.find(key);
  if (found == row.end() && !required) return 0;
  // A missing required field gets here too, and at() throws an error that names the key.
  const auto& value = row.at(key);
  if (!value.is_number()) return value.get<int>();  // the library's own type error
  if (const auto fits = JsonNumbers::As<int>(value)) return *fits;
  throw std::runtime_error(fmt::format("{} {} is not a whole number in the range of the field", key, value.dump()));
}
}  // namespace

void BonusUtils::EnsureLoaded() {
  // isLoaded is set only by a successful Load, so after a failure the next getter tries again.
  if (isLoaded) return;
  Load(Resources::LoadRequiredText(AssetPath), AssetPath);
}

void BonusUtils::Load(std::string_view text, std::string_view source) {
  std::map<int, BonusLevel> loaded;
  int low = INT_MAX;
  int high = INT_MIN;
  try {
    const auto json = nlohmann::json::parse(text);
    for (const auto& row : json.at("levels")) {
      BonusLevel level{IntField(row, "level", true), IntField(row, "fillPercent"), IntField(row, "percentSpeed"),
                       IntField(row, "bonusValue")};
      // emplace does not replace an existing level, so a repeat is reported. The catch below adds
      // the source, as in "Config/BonusConfig: level 3 appears twice".
      if (!loaded.emplace(level.level, level).second)
        throw std::runtime_error(fmt::format("level {} appears twice", level.level));
      low = std::min(low, level.level);
      high = std::max(high, level.level);
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(fmt::format("{}: {}", source, e.what()));
  }
  levels = std::move(loaded);
  minLevel = low;
  maxLevel = high;
  isLoaded = true;
}

int BonusUtils::MinLevel() {
  EnsureLoaded();
  return minLevel;
}

int BonusUtils::MaxLevel() {
  EnsureLoaded();
  return maxLevel;
}

const BonusLevel& BonusUtils::Get(int lv) {
  EnsureLoaded();
  const auto found = levels.find(lv);
  if (found == levels.end()) throw std::out_of_range(fmt::format("{}: no bonus level {}", AssetPath, lv));
  // The reference points into the map and is valid only until the next Load.
  return found->second;
}

}  // namespace Mahjong
