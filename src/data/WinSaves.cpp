#include "data/WinSaves.h"

#include <algorithm>

#include "board/Config.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/UserData.h"
#include "data/ValueRange.h"

namespace Mahjong {

WinSaveResult SaveWin(General::UserData& user, int packId, int mapId, int star) {
  const bool event = packId == Config::EventPackId;
  WinSaveResult result;
  int packStarsBefore = 0;
  try {
    if (!event) {
      Database::Init();  // the pack records are read before they are weighed
      packStarsBefore = Database::PackStars();
    }
    const Database::SaveResult saved = Database::SaveMapData(packId, mapId, star);
    result.addedStar = saved.addedStar;
    result.isFullStars = saved.isFullStars;
  } catch (const std::exception& e) {
    result.error = e.what();
    // The pack list's write failed after its record changed in memory: those stars are the
    // win's. A level list that failed changed no pack record, so nothing is gained yet.
    if (event || !Database::IsInit()) return result;
    result.addedStar = std::max(0, Database::PackStars() - packStarsBefore);
    const PackData* pack = Database::GetPackData(packId);
    result.isFullStars =
        pack && pack->TotalStar == GameConfigValues::GetTotalMapInPack(packId) * Config::TotalStarPerMap;
  }
  user.addedStar = DataUtils::SaturatingAdd(user.addedStar, result.addedStar);
  user.currentStar = DataUtils::SaturatingAdd(user.currentStar, result.addedStar);
  if (!event) user.countedStars = Database::PackStars();
  try {
    user.Save();
  } catch (const std::exception& e) {
    if (result.error.empty()) result.error = e.what();
  }
  return result;
}

int ReconcileStars(General::UserData& user) {
  const int packStars = Database::ReconcilePacks();
  if (user.countedStars == packStars) return 0;
  // An older build's profile already holds every star it saw; one that counted more than the
  // packs now hold lost a pack list to damage, and keeps the stars it has.
  const int added = user.countedStars < 0 ? 0 : std::max(0, packStars - user.countedStars);
  user.countedStars = packStars;
  if (added > 0) {
    user.addedStar = DataUtils::SaturatingAdd(user.addedStar, added);
    user.currentStar = DataUtils::SaturatingAdd(user.currentStar, added);
  }
  user.Save();
  return added;
}

}  // namespace Mahjong
