/*
 * Keeps the objective, blocker and power-up quotas of one level and hands out objectives during
 * generation. Process only replaces the lists; Init also counts the totals, and Refresh sets the
 * running counts back to them for another attempt. Place and the small-tile counters all depend on
 * buildType, so the caller must set it to the class being built before using them.
 */
#include "creator/SpecialTileService.h"

#include "board/TileUtils.h"

namespace Mahjong {

SpecialBuildType GetBuildType(ObjectiveType type) {
  if (TileUtils::IsBuildingFromBaseType(type)) return SpecialBuildType::Base;
  if (TileUtils::IsBuildingFromTopType(type)) return SpecialBuildType::Top;
  return SpecialBuildType::Mid;
}

void SpecialTileService::Process(std::string_view objectiveRaw, std::string_view blockerRaw,
                                 std::string_view powerupRaw) {
  // All three cells are parsed before a member changes, so an exception leaves the old lists
  // whole.
  auto o = ParseObjectives(objectiveRaw);
  auto b = ParseBlockers(blockerRaw);
  auto p = ParsePowerups(powerupRaw);
  objectives = std::move(o);
  blockers = std::move(b);
  powerups = std::move(p);
}

void SpecialTileService::Init(const std::vector<ObjectiveData>& objectiveData,
                              const std::vector<BlockerData>& blockerData,
                              const std::vector<PowerupData>& powerupData) {
  objectives = objectiveData;
  blockers = blockerData;
  powerups = powerupData;
  hasBigTile_ = false;
  hasFence_ = false;
  totalBigTileNb = totalSmallBaseTileNb = totalSmallTopTileNb = totalSmallMidTileNb = 0;
  for (const auto& o : objectives) {
    // Four grid cells is a 2x2 tile. Those are counted apart, whatever their class; only the small
    // ones are split into base, top and mid.
    if (o.width == 4) {
      hasBigTile_ = true;
      totalBigTileNb += o.maxAmount;
    } else if (TileUtils::IsBuildingFromBaseType(o.type)) {
      totalSmallBaseTileNb += o.maxAmount;
    } else if (TileUtils::IsBuildingFromTopType(o.type)) {
      totalSmallTopTileNb += o.maxAmount;
    } else {
      totalSmallMidTileNb += o.maxAmount;
    }
    if (o.type == ObjectiveType::OstrichTile) hasFence_ = true;
  }
  Refresh();
}

void SpecialTileService::Refresh() {
  for (auto& o : objectives) o.Refresh();
  for (auto& b : blockers) b.Refresh();
  for (auto& p : powerups) p.Refresh();
  currentBigTileNb = totalBigTileNb;
  currentSmallBaseTileNb = totalSmallBaseTileNb;
  currentSmallTopTileNb = totalSmallTopTileNb;
  currentSmallMidTileNb = totalSmallMidTileNb;
  buildType = SpecialBuildType::Base;
  isBigTilesOk = true;
}

// The order of the list decides: the first open entry that matches is used until its quota is
// spent. The pointer returned leads into objectives, so it is valid only until Init or Process
// replaces that list.
ObjectiveData* SpecialTileService::Place(int, int, int, int tileWidth, int) {
  for (auto& o : objectives) {
    if (o.isOk) continue;
    if (tileWidth == 4 && o.width != 4) continue;
    if (GetBuildType(o.type) != buildType) continue;
    if (tileWidth == 4 && o.width == 4) {
      --currentBigTileNb;
    } else if (tileWidth == 2 && o.width == 2) {
      // The entry's class equals buildType at this point, so the counter chosen by
      // AddCurrentSmallTile is the right one.
      AddCurrentSmallTile(-1);
    }
    if (--o.currentAmount <= 0) o.isOk = true;
    return &o;
  }
  return nullptr;
}

void SpecialTileService::AddCurrentSmallTile(int value) {
  switch (buildType) {
    case SpecialBuildType::Top: currentSmallTopTileNb += value; break;
    case SpecialBuildType::Mid: currentSmallMidTileNb += value; break;
    case SpecialBuildType::Base: currentSmallBaseTileNb += value; break;
  }
}

int SpecialTileService::GetCurrentSmallTile() const {
  switch (buildType) {
    case SpecialBuildType::Top: return currentSmallTopTileNb;
    case SpecialBuildType::Mid: return currentSmallMidTileNb;
    case SpecialBuildType::Base: break;
  }
  return currentSmallBaseTileNb;
}

}  // namespace Mahjong
