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
  static void SetKindCounts(int singles, int group1, int group2, int objectives);

  // Single kinds match themselves; any two kinds of one group match.
  static bool CheckNormalMatch(int type1, int type2);
  // The picture key of a tile's face: MaxNormalTile + objective for the animals, else type.
  static int GetSpriteKey(int type, ObjectiveType objective);

  static bool IsSpecifiedType(ObjectiveType t);
  static bool IsSelfDestructiveType(ObjectiveType t);
  static bool IsBuildingFromBaseType(ObjectiveType t);
  static bool IsBuildingFromMidType(ObjectiveType t);
  static bool IsBuildingFromTopType(ObjectiveType t);
};

}  // namespace Mahjong
