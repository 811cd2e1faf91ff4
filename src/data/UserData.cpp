/*
 * Keeps the profile in memory and writes it out after the changes that must last. Loading and
 * saving are passed on to the profile file's functions, with Reset covering a file that gave
 * nothing. The star and new-pack marks are handed out once: reading one clears it.
 */
#include "data/UserData.h"

#include <algorithm>
#include <utility>

#include "data/DataPaths.h"
#include "data/ValueRange.h"

namespace General {

// An empty clock is replaced by SystemNow, so CheckDailyChallenge can call it without a test.
UserData::UserData(Clock clock) : clock(clock ? std::move(clock) : Clock(SystemNow)) {}

DataUtils::LoadStatus UserData::Load() { return LoadFrom(Config::LocalDataPath()); }

DataUtils::LoadStatus UserData::LoadFrom(const std::filesystem::path& path) {
  const auto status = DataUtils::LoadFrom(path, *this);
  // The file's reader leaves the fields alone unless it succeeds, so an object already in use
  // would otherwise keep its old values.
  if (status != DataUtils::LoadStatus::Loaded) Reset();
  if (bgmName.empty()) bgmName = DefaultBgName;
  return status;
}

void UserData::Save() const { DataUtils::Save(*this); }

// A field added to the profile needs its fresh value here as well as in the class, or it survives
// a reset.
void UserData::Reset() {
  hasSound = true;
  hasMusic = true;
  currentSkin = 0;
  currentStar = 0;
  currentPack = StartPackIdx;
  currentMap = StartMapIdx;
  lastDailyTime = 0;
  currentDailyLeft = 0;
  seeSelectTutorial = false;
  seeStartChallengeTutorial = false;
  seeEndChallengeTutorial = false;
  challengeTutorialStep = 0;
  rateCount = 0;
  isShowingRate = false;
  isRated = false;
  currentEvent.clear();
  playCount = 0;
  lastTimeOpen = 0;
  localRating = 5;
  isTutorial1 = false;
  isTutorial2 = false;
  rateBtnPress = 0;
  bgmName = DefaultBgName;
  openGameCount = 0;
  countedStars = 0;
  uiScale = UiScaleMin;
  reduceMotion = false;
  addedStar = 0;
  isNewpack = false;
  isFullStar = false;
}

void UserData::AddStar(int added) {
  addedStar = Mahjong::DataUtils::SaturatingAdd(addedStar, added);
  currentStar = Mahjong::DataUtils::SaturatingAdd(currentStar, added);
  Save();
}

int UserData::GetAddedStar() { return std::exchange(addedStar, 0); }

bool UserData::CheckFullStars() { return std::exchange(isFullStar, false); }

bool UserData::CheckNewPack() { return std::exchange(isNewpack, false); }

void UserData::IncreasePack() {
  isNewpack = true;
  currentPack = Mahjong::DataUtils::SaturatingAdd(currentPack, 1);
  currentMap = StartMapIdx;
  Save();
}

void UserData::IncreaseMap() {
  currentMap = Mahjong::DataUtils::SaturatingAdd(currentMap, 1);
  Save();
}

void UserData::PlayDaily(std::int64_t time) {
  // The time moves only when a play was left, so a call with none left does not start the wait
  // again.
  if (currentDailyLeft > 0) lastDailyTime = time;
  currentDailyLeft = std::max(currentDailyLeft - 1, 0);
  Save();
}

int UserData::CheckDailyChallenge(int max) {
  const UnixTime now = clock();
  const LocalTime today = ToLocal(now);
  const LocalTime lastPlay = ToLocal(UnixTime{std::chrono::seconds{lastDailyTime}});
  // Calendar days are compared, not 24 hours: after a play today, a call at 23:50:00 returns 601
  // on a day without a clock change.
  if (IsSameLocalDay(today, lastPlay)) return int(SecondsToNextLocalMidnight(now) + 1);
  currentDailyLeft = max;
  return NoDailyWait;
}

}  // namespace General
