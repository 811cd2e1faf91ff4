#include "data/ProfileReport.h"

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <string_view>

#include "data/DataPaths.h"
#include "data/ProgressFile.h"
#include "data/UserData.h"

namespace Mahjong {

namespace {
// Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no surrogate, nothing
// above U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    unsigned low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + std::size_t(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + std::size_t(k)]);
      if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return false;
    }
    i += std::size_t(extra) + 1;
  }
  return true;
}

// The profile's texts come from a file: shown as they are when they are UTF-8, else with each
// byte outside ASCII written as \xNN (and a backslash doubled, so the form reads back).
std::string Shown(const std::string& text) {
  if (IsUtf8(text)) return text;
  std::string shown;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\\')
      shown += "\\\\";
    else if (b >= 0x80)
      shown += fmt::format("\\x{:02X}", b);
    else
      shown += c;
  }
  return shown;
}
}  // namespace

ProfileReport ReadProfileReport(const std::filesystem::path& dataFolder) {
  const auto dat = dataFolder / General::Config::RootDataFolder;
  General::UserData u;
  const auto status = u.LoadFrom(dat / "data");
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
      {"currentEvent", Shown(u.currentEvent)},
      {"playCount", u.playCount},
      {"lastTimeOpen", u.lastTimeOpen},
      {"localRating", u.localRating},
      {"isTutorial1", u.isTutorial1},
      {"isTutorial2", u.isTutorial2},
      {"rateBtnPress", u.rateBtnPress},
      {"bgmName", Shown(u.bgmName)},
      {"openGameCount", u.openGameCount},
      {"countedStars", u.countedStars},
  };
  nlohmann::ordered_json packs = nlohmann::ordered_json::array();
  for (const auto& [id, pack] : DataUtils::LoadPackList(dat / "pList"))
    packs.push_back({{"id", pack.Id}, {"completed", pack.TotalCompletedMap}, {"totalStar", pack.TotalStar}});
  // The reminders the game has scheduled (the notification service's file); none when the file
  // is missing or damaged.
  nlohmann::ordered_json notifications = nlohmann::ordered_json::array();
  if (std::ifstream in(dataFolder / "notifications.json"); in) {
    const auto file = nlohmann::ordered_json::parse(in, nullptr, false);
    if (file.is_object() && file.contains("notifications") && file["notifications"].is_array())
      notifications = file["notifications"];
  }
  nlohmann::ordered_json report = {
      {"profile", std::move(profile)}, {"packs", std::move(packs)}, {"notifications", std::move(notifications)}};
  return {status, std::move(report)};
}

}  // namespace Mahjong
