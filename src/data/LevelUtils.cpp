#include "data/LevelUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "base/Log.h"
#include "data/RequiredResource.h"

namespace Mahjong {

namespace {
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool ParseInt(std::string_view text, int& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}
}  // namespace

void LevelUtils::EnsureLoaded() {
  if (!levels.empty()) return;
  Load(Resources::LoadRequiredText(AssetPath), AssetPath);
}

void LevelUtils::Load(std::string_view text, std::string_view source) {
  std::vector<LevelInfo> loaded;
  const auto lines = Split(text, '\n');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto fields = Split(line, ',');
    int level = 0;
    int amount = 0;
    if (fields.size() < 3 || !ParseInt(fields[0], level) || !ParseInt(fields[1], amount)) {
      ErrorLog(fmt::format("There is st wrong with level Config: {}", i));
      continue;
    }
    loaded.emplace_back(level, amount, std::string(fields[2]));
  }
  if (loaded.empty()) throw std::runtime_error(fmt::format("{}: the rank table holds no rank", source));
  std::stable_sort(loaded.begin(), loaded.end(),
                   [](const LevelInfo& a, const LevelInfo& b) { return a.level < b.level; });
  std::map<int, std::size_t> index;
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (!index.emplace(loaded[i].level, i).second)
      throw std::runtime_error(fmt::format("{}: rank {} appears twice", source, loaded[i].level));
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
  for (const LevelInfo& info : All())
    if (info.amount > totalExp) return info;
  return levels.back();
}

}  // namespace Mahjong
