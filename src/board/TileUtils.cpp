/*
 * Sets the sizes of the kind groups and maps a tile's face to its picture key.
 */
#include "board/TileUtils.h"

#include <stdexcept>

namespace Mahjong {

void TileUtils::SetKindCounts(int singles, int group1, int group2, int objectives) {
  // All four are checked before the first assignment, so a throw leaves the old counts whole.
  if (singles < 0 || group1 < 0 || group2 < 0 || objectives < 0)
    throw std::invalid_argument("Tile kind counts cannot be negative");
  MaxSingleIndex = singles;
  MaxGroup1Index = group1;
  MaxGroup2Index = group2;
  MaxObjectiveIndex = objectives;
}

int TileUtils::GetSpriteKey(int type, ObjectiveType objective) {
  switch (objective) {
    case ObjectiveType::PandaTile:
    case ObjectiveType::RabbitTile:
    case ObjectiveType::MonkeyTile:
    case ObjectiveType::LionTile:
    case ObjectiveType::OstrichTile:
    case ObjectiveType::ElephantTile:
    case ObjectiveType::PenguinTile:
    // With the default counts the offset is 34 + 4 + 4 = 42, just past the last normal kind, 41.
    case ObjectiveType::BeaverTile: return MaxNormalTile() + static_cast<int>(objective);
    default: return type;
  }
}

}  // namespace Mahjong
