#pragma once
// Face kinds of the active tile set and the kind rule. The pictures themselves belong to the
// window layer; the rules core only needs the counts of the three kind groups.

#include "board/Types.h"

namespace Mahjong {

struct TileUtils {
  // Kind counts: single kinds, group 1, group 2 (defaults: 34 faces, 4 flowers, 4 seasons),
  // and the number of objective pictures. Set before play starts; read-only afterwards.
  static inline int MaxSingleIndex = 34;
  static inline int MaxGroup1Index = 4;
  static inline int MaxGroup2Index = 4;
  static inline int MaxObjectiveIndex = 9;
  static int MaxNormalTile() { return MaxSingleIndex + MaxGroup1Index + MaxGroup2Index; }
  // Negative counts throw std::invalid_argument and change nothing.
  static void SetKindCounts(int singles, int group1, int group2, int objectives);

  // Single kinds match themselves; any two kinds of one group match; nothing else matches.
  static bool CheckNormalMatch(int type1, int type2) {
    const int s = MaxSingleIndex;
    const int g1 = s + MaxGroup1Index;
    const int g2 = g1 + MaxGroup2Index;
    if (type1 < s && type2 < s) return type1 == type2;
    if (type1 >= s && type1 < g1 && type2 >= s && type2 < g1) return true;
    return type1 >= g1 && type1 < g2 && type2 >= g1 && type2 < g2;
  }
  // The picture key of a tile's face: MaxNormalTile + objective for the animals, else type.
  static int GetSpriteKey(int type, ObjectiveType objective);

  // Objective groups; None and values outside the enum answer false.
  static bool IsSpecifiedType(ObjectiveType t) {
    return t == ObjectiveType::RabbitTile || t == ObjectiveType::ElephantTile || t == ObjectiveType::BeaverTile;
  }
  static bool IsSelfDestructiveType(ObjectiveType t) {
    return t == ObjectiveType::PandaTile || t == ObjectiveType::MonkeyTile || t == ObjectiveType::LionTile ||
           t == ObjectiveType::PenguinTile;
  }
  static bool IsBuildingFromBaseType(ObjectiveType t) { return IsSpecifiedType(t) || IsSelfDestructiveType(t); }
  static bool IsBuildingFromMidType(ObjectiveType t) { return t == ObjectiveType::OstrichTile; }
  static bool IsBuildingFromTopType(ObjectiveType t) { return t == ObjectiveType::CharmeleonTile; }
};

}  // namespace Mahjong
