#pragma once
// Face kinds of the active tile set and the kind rule. The pictures themselves belong to the
// window layer; the rules core only needs the counts of the three kind groups.

#include <cstdint>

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

  // The kind rule as a number: two kinds match exactly when their classes are equal and not
  // NoClass. A single kind is its own class, group 1 the class MaxSingleIndex, group 2 the next;
  // a kind past the groups matches nothing.
  static constexpr int64_t NoClass = INT64_MIN;
  static int64_t MatchClass(int type) {
    const int s = MaxSingleIndex;
    const int g1 = s + MaxGroup1Index;
    const int g2 = g1 + MaxGroup2Index;
    if (type < s) return type;
    if (type < g1) return s;
    if (type < g2) return int64_t{s} + 1;
    return NoClass;
  }
  // Single kinds match themselves; any two kinds of one group match; nothing else matches.
  static bool CheckNormalMatch(int type1, int type2) {
    const int64_t c = MatchClass(type1);
    return c != NoClass && c == MatchClass(type2);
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
