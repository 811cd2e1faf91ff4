#pragma once
// The game's settings from the packaged asset "Config/GameConfig" (JSON). Loading copies them
// into Mahjong::Config (hint and match counts, seconds per pair) and into GameConfigValues.
// Written once before play starts and only read afterwards.

#include <string>
#include <string_view>
#include <vector>

namespace Mahjong {

// The asset's fields; a field the asset leaves out keeps the value of a fresh asset.
struct GameConfig {
  int powerUpHintNb = 1;
  int powerUpMatchNb = 2;
  float matchedTilesScore = 1;
  int totalPack = 0;
  int undoCost = 0;
  int shuffleCost = 0;
  int hintCost = 0;
  int displayCost = 0;
  int maxDailyCount = 0;
  int totalTileset = 0;
  std::vector<std::string> bgmNames;
  std::vector<int> mapInPack;  // indexed by pack id; entry 0 belongs to no normal pack
  float camWaitTime = 0;
  int settingTrackFinishCount = 0;
  int storeMinStar = 0;
  std::string androidStoreId;
  std::string appleStoreId;
  int rateUsLv = 0;
  std::string androidBannerId, iosBannerId, androidInterstitialId, iosInterstitialId, androidVideoId, iosVideoId;
  float interstitailRatio = 0;
  std::string remoteConfigUrl;  // the remote configuration document; empty: no fetch, built-in defaults
  std::string reviewUrl;        // opened in the browser by the review flow; empty: none
  // Off: every tutorial counts as seen from the start, so none is shown.
  bool tutorials = true;

  // Throws std::runtime_error naming `source` when the text is not JSON or a field has the
  // wrong type.
  static GameConfig Parse(std::string_view json, std::string_view source);
};

struct GameConfigValues {
  static constexpr const char* AssetPath = "Config/GameConfig";

  // Loads the packaged asset once; later calls do nothing. Throws when the asset is missing
  // or damaged (a fault of the packaged data).
  static void EnsureLoaded();
  // Copies a parsed asset into the statics (tests and tools use it directly).
  static void Apply(const GameConfig& config);

  // MapInPack[packId] when packId is inside the array, else 0.
  static int GetTotalMapInPack(int packId);
  // The first two maps of pack 1 teach the game, except in the daily challenge.
  static bool IsTutorial1(int packId, int mapId, bool isDaily) { return packId == 1 && mapId == 1 && !isDaily; }
  static bool IsTutorial2(int packId, int mapId, bool isDaily) { return packId == 1 && mapId == 2 && !isDaily; }
  static bool IsTutorial(int packId, int mapId, bool isDaily) {
    return IsTutorial1(packId, mapId, isDaily) || IsTutorial2(packId, mapId, isDaily);
  }

  static inline bool IsLoaded = false;
  static inline int TotalPack = 0;
  static inline int UndoCost = 0;
  static inline int ShuffleCost = 0;
  static inline int HintCost = 0;
  static inline int DisplayCost = 0;
  static inline int MaxDailyCount = 0;
  static inline int TotalTileset = 0;
  static inline std::vector<std::string> BgmNames;
  static inline std::vector<int> MapInPack;
  static inline float CamWaitTime = 0;
  static inline int SettingTrackFinishCount = 0;
  static inline int StoreMinStar = 0;
  static inline std::string AndroidStoreId;
  static inline std::string AppleStoreId;
  static inline int RateUsLv = 0;
  static inline std::string RemoteConfigUrl;
  static inline std::string ReviewUrl;
  static inline bool Tutorials = true;
};

}  // namespace Mahjong
