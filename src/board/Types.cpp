/*
 * Gives log text for four enums. Each ToString switches over the enumerators and returns a
 * literal; a value that matches no case leaves the switch and goes to NumberName, which keeps one
 * string per distinct number in a table shared by all four. Literals and stored strings both stay
 * in place, so callers can hold the returned view without copying it.
 */
#include "board/Types.h"

#include <map>
#include <mutex>
#include <string>

namespace Mahjong {

namespace {

// A value outside an enum prints as its number. The text is kept for the whole run so the
// returned view never dangles; bad files can only hold a few distinct values.
std::string_view NumberName(int value) {
  static std::mutex mutex;
  static std::map<int, std::string> names;
  // The lock covers both the lookup and the insert, since any thread may print. The view outlives
  // the lock because std::map never moves its nodes when others are added.
  std::lock_guard lock(mutex);
  auto it = names.find(value);
  if (it == names.end()) it = names.emplace(value, std::to_string(value)).first;
  return it->second;
}

}  // namespace

std::string_view ToString(ObjectiveType v) {
  switch (v) {
    case ObjectiveType::None: return "None";
    case ObjectiveType::PandaTile: return "PandaTile";
    case ObjectiveType::RabbitTile: return "RabbitTile";
    case ObjectiveType::MonkeyTile: return "MonkeyTile";
    case ObjectiveType::CharmeleonTile: return "CharmeleonTile";
    case ObjectiveType::LionTile: return "LionTile";
    case ObjectiveType::OstrichTile: return "OstrichTile";
    case ObjectiveType::ElephantTile: return "ElephantTile";
    case ObjectiveType::PenguinTile: return "PenguinTile";
    case ObjectiveType::BeaverTile: return "BeaverTile";
    case ObjectiveType::FenceTile: return "FenceTile";
  }
  // There is no default case, so a number read from a file that names no enumerator ends up here:
  // 12 prints as "12".
  return NumberName(static_cast<int>(v));
}

std::string_view ToString(BlockerType v) {
  switch (v) {
    case BlockerType::None: return "None";
    case BlockerType::Hidden: return "Hidden";
    case BlockerType::Frozen: return "Frozen";
    case BlockerType::NormalWrap: return "NormalWrap";
    case BlockerType::UpgradedWrap: return "UpgradedWrap";
    case BlockerType::Flip: return "Flip";
  }
  return NumberName(static_cast<int>(v));
}

std::string_view ToString(PowerupType v) {
  switch (v) {
    case PowerupType::None: return "None";
    case PowerupType::Lightning: return "Lightning";
    case PowerupType::Guide: return "Guide";
    case PowerupType::Time: return "Time";
    case PowerupType::Move: return "Move";
  }
  return NumberName(static_cast<int>(v));
}

std::string_view ToString(Direction v) {
  switch (v) {
    case Direction::Left: return "Left";
    case Direction::Top: return "Top";
    case Direction::Right: return "Right";
    case Direction::Bottom: return "Bottom";
  }
  return NumberName(static_cast<int>(v));
}

}  // namespace Mahjong
