#pragma once
// The special-tile quotas of the level being generated: hands objectives out to tile positions
// and keeps count, per kind of placement (big, small base, small mid, small top), of how many
// objective tiles are still owed.

#include <vector>

#include "board/Utils.h"
#include "creator/SpecialTileData.h"

namespace Mahjong {

class SpecialTileService {
 public:
  int totalBigTileNb = 0;
  int totalSmallBaseTileNb = 0;
  int totalSmallTopTileNb = 0;
  int totalSmallMidTileNb = 0;
  int currentBigTileNb = 0;
  int currentSmallBaseTileNb = 0;
  int currentSmallTopTileNb = 0;
  int currentSmallMidTileNb = 0;
  SpecialBuildType buildType = SpecialBuildType::Base;
  bool canPlaceBigTile = false;
  bool isBigTilesOk = true;
  GridPos fenceTileGrid{};
  std::vector<ObjectiveData> objectives;
  std::vector<BlockerData> blockers;
  std::vector<PowerupData> powerups;

  bool HasBigTile() const { return hasBigTile_; }
  bool HasFence() const { return hasFence_; }

  // Replaces the three lists with the parsed cells; throws SpecFormatError (lists unchanged).
  void Process(std::string_view objectiveRaw, std::string_view blockerRaw, std::string_view powerupRaw);
  // Takes a row's lists for generation, recounts the totals, then Refresh().
  void Init(const std::vector<ObjectiveData>& objectiveData, const std::vector<BlockerData>& blockerData,
            const std::vector<PowerupData>& powerupData);
  // Every quota full again, the current counts back to the totals, buildType Base,
  // isBigTilesOk true; canPlaceBigTile keeps its value.
  void Refresh();
  // The first objective still owed that fits a tile of this width and the class being built,
  // with its count taken; null when none qualifies. Only tileWidth is used.
  ObjectiveData* Place(int gridX, int gridY, int layer, int tileWidth, int tileHeight);
  void AddCurrentSmallTile(int value);
  int GetCurrentSmallTile() const;

 private:
  bool hasBigTile_ = false;
  bool hasFence_ = false;
};

SpecialBuildType GetBuildType(ObjectiveType type);

}  // namespace Mahjong
