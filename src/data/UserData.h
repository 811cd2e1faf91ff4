#pragma once
// The player's profile: stars, the furthest pack and map, daily challenge counters, settings,
// tutorial and rating flags. One shared object, saved to dat/data after every change that
// matters. Main thread only.

#include <cstdint>
#include <string>

#include "data/LocalTime.h"
#include "data/UserFile.h"

namespace General {

class UserData {
 public:
  static constexpr int StartPackIdx = 1;
  static constexpr int StartMapIdx = 1;
  static constexpr const char* DefaultBgName = "1_Classic";
  static constexpr int NoDailyWait = 2147483647;

  // The clock gives "now" to the daily challenge.
  explicit UserData(Clock clock = SystemNow);

  // Fills the profile from the profile file; Reset() when there is none or it is damaged.
  // An empty bgmName becomes DefaultBgName. Throws when the file exists but cannot be read.
  DataUtils::LoadStatus Load();
  // The same from another profile file; never writes.
  DataUtils::LoadStatus LoadFrom(const std::filesystem::path& path);
  // Writes the profile file. Throws Mahjong::DataUtils::FileError; the old file is then intact.
  void Save() const;
  // Every field back to a fresh profile, except loadData, doShowRate and sessionCount. No save.
  // countedStars becomes 0, so the stars the progress files hold are counted again.
  void Reset();

  void AddStar(int added);  // saves
  int GetAddedStar();       // returns addedStar and sets it to 0
  void SetFullStar() { isFullStar = true; }
  bool CheckFullStars();  // returns isFullStar and clears it
  bool CheckNewPack();    // returns isNewpack and clears it
  void IncreasePack();    // next pack, its first map; saves
  void IncreaseMap();     // saves
  // Uses up one daily play at Unix time `time` (seconds); saves.
  void PlayDaily(std::int64_t time);
  // Refills the daily plays to `max` when the last daily play was on an earlier local day and
  // returns NoDailyWait; otherwise returns the seconds until the next local midnight, plus 1.
  // Does not save.
  int CheckDailyChallenge(int max);

  bool loadData = false;
  bool hasSound = true;
  bool hasMusic = true;
  int currentSkin = 0;
  int currentStar = 0;
  int currentPack = StartPackIdx;
  int currentMap = StartMapIdx;
  std::int64_t lastDailyTime = 0;  // Unix seconds
  int currentDailyLeft = 0;
  bool seeSelectTutorial = false;
  bool seeStartChallengeTutorial = false;
  bool seeEndChallengeTutorial = false;
  int challengeTutorialStep = 0;
  int rateCount = 0;
  bool isShowingRate = false;
  bool isRated = false;
  std::string currentEvent;
  int playCount = 0;
  std::int64_t lastTimeOpen = 0;  // local wall-clock seconds since 1970-01-01 00:00
  int localRating = 5;
  bool isTutorial1 = false;
  bool isTutorial2 = false;
  int rateBtnPress = 0;
  std::string bgmName = DefaultBgName;
  int openGameCount = 0;
  // The stars of the pack records already in currentStar, so that a win whose profile save was
  // cut short is counted once at the next start (ReconcileStars); -1 when an older build saved.
  int countedStars = 0;
  // Accessibility: the UI's size in percent (UiScaleMin to UiScaleMax) and reduced motion.
  static constexpr int UiScaleMin = 100, UiScaleMax = 200;
  int uiScale = UiScaleMin;
  bool reduceMotion = false;
  int addedStar = 0;  // not saved
  bool isNewpack = false;
  bool isFullStar = false;
  bool doShowRate = false;
  int sessionCount = 0;

 private:
  Clock clock;
};

}  // namespace General
