#pragma once
// A won level's saves, so that a kill at any moment of them loses no star and counts none
// twice. The level list, the pack list and the profile are three files, each replaced whole; the
// profile is written last and records which of the pack records' stars its total already holds
// (UserData::countedStars). At the next start ReconcileStars counts what a cut-short save left
// uncounted.

#include <string>

namespace General {
class UserData;
}

namespace Mahjong {

struct WinSaveResult {
  int addedStar = 0;         // stars the profile's total gained
  bool isFullStars = false;  // every map of the pack now has three stars
  std::string error;         // why a file was not written; empty when every save went through
};

// Records a won map (Database::SaveMapData), then adds the stars gained to the profile (as
// AddStar) with the new count of pack stars, in one profile save. A write that fails is reported
// in `error`, and the profile in memory still counts what the pack records in memory hold, so a
// later save writes both alike; what was written before stays valid. The event pack (id 0) is
// saved the same way but not reconciled: its stars are in no pack record.
WinSaveResult SaveWin(General::UserData& user, int packId, int mapId, int star);

// Once at start, after the profile is loaded: repairs the pack list from the level lists
// (Database::ReconcilePacks) and adds to the profile the pack stars it has not counted yet (as
// AddStar, so the star bar shows them), saving it when anything changed. A profile of an older
// build is taken as having counted everything. Returns the stars added. Throws FileError.
int ReconcileStars(General::UserData& user);

}  // namespace Mahjong
