#include "data/WinSaves.h"

#include <algorithm>

#include "board/Config.h"
#include "data/Database.h"
#include "data/UserData.h"
#include "data/ValueRange.h"

namespace Mahjong {

WinSaveResult SaveWin(General::UserData& user, int packId, int mapId, int star) {
  const Database::SaveResult saved = Database::SaveMapData(packId, mapId, star);
  user.addedStar = DataUtils::SaturatingAdd(user.addedStar, saved.addedStar);
  user.currentStar = DataUtils::SaturatingAdd(user.currentStar, saved.addedStar);
  if (packId != Config::EventPackId) user.countedStars = Database::PackStars();
  user.Save();
  return {saved.addedStar, saved.isFullStars};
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
