/*
 * Turns the text of specification cells into typed entries and numbers. ParseObjectives,
 * ParseBlockers and ParsePowerups cut a cell with SplitListCell and give each piece to an entry
 * constructor, which splits it again, checks its numbers and ends with Refresh, so the count still
 * to place starts at the quota. A malformed entry throws SpecFormatError with its text, so a list
 * comes back complete or not at all. ParseIntCell and ParseFloatCell report failure through their
 * result instead. The pieces in between are views into the caller's text, which must outlive them.
 */
#include "creator/SpecialTileData.h"

#include <fmt/format.h>
#include <charconv>
#include <cstdlib>

#include "creator/LevelEditorConfig.h"

namespace Mahjong {
namespace {

// Double quotes go along with the blanks, so a quoted list cell still shows its enclosing
// characters at the ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '"')) s.remove_suffix(1);
  return s;
}

// Keeps empty pieces, so parts stay at their positions and the result always holds at least one,
// even for an empty text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

int NeedInt(std::string_view text, std::string_view entry, const char* what) {
  int value = 0;
  // ParseIntCell reads an empty text as 0, so blanks are refused first; otherwise an entry without
  // its type would pass as type 0.
  if (Trim(text).empty() || !ParseIntCell(text, value)) {
    throw SpecFormatError(fmt::format("entry \"{}\": {} \"{}\" is not a whole number", entry, what, text));
  }
  return value;
}

std::vector<std::string_view> NeedParts(std::string_view entry, size_t count, const char* form) {
  auto parts = Split(entry, LevelEditorConfig::DataSplit1);
  // Only too few parts are an error; further ones are kept but not read, which is how blockers and
  // power-ups may carry a third part.
  if (parts.size() < count) throw SpecFormatError(fmt::format("entry \"{}\" is not of the form {}", entry, form));
  return parts;
}

int NeedAmount(std::string_view text, std::string_view entry) {
  int amount = NeedInt(text, entry, "amount");
  if (amount < 0) throw SpecFormatError(fmt::format("entry \"{}\": the amount is negative", entry));
  return amount;
}

}  // namespace

bool ParseIntCell(std::string_view text, int& out) {
  text = Trim(text);
  if (text.empty()) {
    out = 0;
    return true;
  }
  // std::from_chars accepts a minus sign but no plus sign.
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over, as in "12a", and a value too large for int both fail here, with out untouched.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool ParseFloatCell(std::string_view text, float& out) {
  text = Trim(text);
  if (text.empty()) {
    out = 0;
    return true;
  }
  // std::strtof needs a terminated string, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}

ObjectiveData::ObjectiveData(std::string_view entry) {
  auto parts = NeedParts(entry, 3, "type_amount_WxH");
  int t = NeedInt(parts[0], entry, "type");
  // The range is checked on the plain number, before the cast makes an enum value of it.
  if (t < static_cast<int>(ObjectiveType::PandaTile) || t > static_cast<int>(ObjectiveType::BeaverTile)) {
    throw SpecFormatError(fmt::format("entry \"{}\": objective type {} is not an animal (0 to 8)", entry, t));
  }
  type = static_cast<ObjectiveType>(t);
  maxAmount = NeedAmount(parts[1], entry);
  auto size = Trim(parts[2]);
  auto x = size.find(LevelEditorConfig::DataSplit3);
  if (x == std::string_view::npos)
    throw SpecFormatError(fmt::format("entry \"{}\": size \"{}\" has no 'x'", entry, size));
  int w = NeedInt(size.substr(0, x), entry, "width");
  int h = NeedInt(size.substr(x + 1), entry, "height");
  if (!((w == 1 && h == 1) || (w == 2 && h == 2))) {
    throw SpecFormatError(fmt::format("entry \"{}\": size {}x{} is neither 1x1 nor 2x2", entry, w, h));
  }
  // These two types are refused in 2x2. For example "0_2_2x2" passes and gives type 0, quota 2 and
  // 4 by 4 grid cells.
  bool baseClass = type != ObjectiveType::OstrichTile && type != ObjectiveType::CharmeleonTile;
  if (w == 2 && !baseClass) {
    throw SpecFormatError(fmt::format("entry \"{}\": only the bottom-built animals come in size 2x2", entry));
  }
  width = w * 2;
  height = h * 2;
  Refresh();
}

BlockerData::BlockerData(std::string_view entry) {
  auto parts = NeedParts(entry, 2, "type_amount");
  int t = NeedInt(parts[0], entry, "type");
  if (t < static_cast<int>(BlockerType::Hidden) || t > static_cast<int>(BlockerType::Flip)) {
    throw SpecFormatError(fmt::format("entry \"{}\": blocker type {} is not 0 to 4", entry, t));
  }
  type = static_cast<BlockerType>(t);
  maxAmount = NeedAmount(parts[1], entry);
  Refresh();
}

PowerupData::PowerupData(std::string_view entry) {
  auto parts = NeedParts(entry, 2, "type_amount");
  int t = NeedInt(parts[0], entry, "type");
  if (t < static_cast<int>(PowerupType::Lightning) || t > static_cast<int>(PowerupType::Move)) {
    throw SpecFormatError(fmt::format("entry \"{}\": power-up type {} is not 0 to 3", entry, t));
  }
  type = static_cast<PowerupType>(t);
  maxAmount = NeedAmount(parts[1], entry);
  Refresh();
}

std::vector<std::string_view> SplitListCell(std::string_view cell) {
  cell = Trim(cell);
  if (cell.empty()) return {};
  // A single character cannot be both the leading and the trailing one; which characters enclose
  // the list is not checked.
  if (cell.size() < 2) throw SpecFormatError(fmt::format("list \"{}\" is not enclosed as [ ... ]", cell));
  auto inner = Trim(cell.substr(1, cell.size() - 2));
  std::vector<std::string_view> entries;
  if (inner.empty()) return entries;
  for (auto e : Split(inner, LevelEditorConfig::DataSplit2)) {
    e = Trim(e);
    // Blank entries are dropped, so a separator at the end of the list does no harm.
    if (!e.empty()) entries.push_back(e);
  }
  return entries;
}

std::vector<ObjectiveData> ParseObjectives(std::string_view cell) {
  std::vector<ObjectiveData> list;
  for (auto e : SplitListCell(cell)) list.emplace_back(e);
  return list;
}

std::vector<BlockerData> ParseBlockers(std::string_view cell) {
  std::vector<BlockerData> list;
  for (auto e : SplitListCell(cell)) list.emplace_back(e);
  return list;
}

std::vector<PowerupData> ParsePowerups(std::string_view cell) {
  std::vector<PowerupData> list;
  for (auto e : SplitListCell(cell)) list.emplace_back(e);
  return list;
}

}  // namespace Mahjong
