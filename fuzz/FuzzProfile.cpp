// The profile (dat/data): the creator's report of it, printed, and a start of the game over it.
#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/ProfileReport.h"
#include "data/UserData.h"
#include "data/WinSaves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Mahjong;
  const auto dat = Fuzz::FreshDataFolder();
  Fuzz::Write(dat / "data", data, size);
  (void)ReadProfileReport(Fuzz::Scratch()).json.dump(2);
  General::UserData user;
  user.Load();
  Fuzz::Expect(user.currentStar >= 0 && user.currentMap >= 0 && user.playCount >= 0);
  Database::Clear();
  ReconcileStars(user);
  user.IncreaseMap();
  user.AddStar(3);
  Fuzz::Expect(user.currentStar >= 0);
  return 0;
}
