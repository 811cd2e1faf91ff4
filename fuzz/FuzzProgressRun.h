#pragma once
// A progress file in place, then the start of a run and a win's saves over it.

#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/UserData.h"
#include "data/WinSaves.h"

namespace Fuzz {

inline void RunProgress(const char* name, const uint8_t* data, size_t size) {
  using namespace Mahjong;
  const auto dat = FreshDataFolder();
  Write(dat / name, data, size);
  Database::Clear();
  General::UserData user;
  user.Load();
  ReconcileStars(user);
  const int highest = Database::LoadMapDataOfPack(1);
  const int before = user.currentStar;
  SaveWin(user, 1, highest > 0 ? highest : 1, 3);
  Expect(user.currentStar >= before);
  for (const auto& [id, pack] : Database::Packs()) Expect(pack.TotalStar >= 0 && pack.TotalCompletedMap >= 0);
}

}  // namespace Fuzz
