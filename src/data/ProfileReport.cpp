/*
 * Gathers the saved profile, the pack totals and the scheduled notifications under one data folder
 * into a single JSON report. Each part is read from its own file and built separately, then moved
 * into the result next to the status of the profile load.
 */
#include "data/ProfileReport.h"

#include <fstream>

#include "data/DataPaths.h"
#include "data/ProgressFile.h"
#include "data/UserData.h"

namespace Mahjong {

ProfileReport ReadProfileReport(const std::filesystem::path& dataFolder) {
  const auto dat = dataFolder / General::Config::RootDataFolder;
  General::UserData u;
  // The status does not stop the report: whatever it says, the profile section is filled from the
  // fields u holds after the call, so callers should look at the status before relying on them.
  const auto status = u.LoadFrom(dat / "data");
  // The ordered JSON type keeps the keys in the order written here.
  nlohmann::ordered_json profile = {
      {"hasSound", u.hasSound},
      {"hasMusic", u.hasMusic},
      {"currentSkin", u.currentSkin},
      {"currentStar", u.currentStar},
      {"currentPack", u.currentPack},
      {"currentMap", u.currentMap},
      {"lastDailyTime", u.lastDailyTime},
      {"currentDailyLeft", u.currentDailyLeft},
      {"seeSelectTutorial", u.seeSelectTutorial},
      {"seeStartChallengeTutorial", u.seeStartChallengeTutorial},
      {"seeEndChallengeTutorial", u.seeEndChallengeTutorial},
      {"challengeTutorialStep", u.challengeTutorialStep},
      {"rateCount", u.rateCount},
      {"isShowingRate", u.isShowingRate},
      {"isRated", u.isRated},
      {"currentEvent", u.currentEvent},
      {"playCount", u.playCount},
      {"lastTimeOpen", u.lastTimeOpen},
      {"localRating", u.localRating},
      {"isTutorial1", u.isTutorial1},
      {"isTutorial2", u.isTutorial2},
      {"rateBtnPress", u.rateBtnPress},
      {"bgmName", u.bgmName},
      {"openGameCount", u.openGameCount},
  };
  nlohmann::ordered_json packs = nlohmann::ordered_json::array();
  // The three key and value pairs make each entry an object, and the packs keep the list's own
  // order.
  for (const auto& [id, pack] : DataUtils::LoadPackList(dat / "pList"))
    packs.push_back({{"id", pack.Id}, {"completed", pack.TotalCompletedMap}, {"totalStar", pack.TotalStar}});
  // The reminders the game has scheduled (the notification service's file); none when the file
  // is missing or damaged.
  nlohmann::ordered_json notifications = nlohmann::ordered_json::array();
  if (std::ifstream in(dataFolder / "notifications.json"); in) {
    // Parsing without exceptions turns bad text into a discarded value, which fails the object
    // test.
    const auto file = nlohmann::ordered_json::parse(in, nullptr, false);
    // The key is tested first because indexing a constant JSON object with a missing key is
    // undefined.
    if (file.is_object() && file.contains("notifications") && file["notifications"].is_array())
      notifications = file["notifications"];
  }
  nlohmann::ordered_json report = {
      {"profile", std::move(profile)}, {"packs", std::move(packs)}, {"notifications", std::move(notifications)}};
  return {status, std::move(report)};
}

}  // namespace Mahjong
