#pragma once
// Fixed numbers of the game. The geometry constants are compile-time; the values that the
// packaged settings asset overrides are plain statics with the values of a fresh asset.

#include <array>
#include <string>
#include <vector>

namespace Mahjong {

struct Config {
  // Grid geometry.
  static constexpr float NodeWidth = 1.4f;
  static constexpr float NodeHeight = 1.9f;
  static constexpr int MaxWidth = 16;
  static constexpr int MaxHeight = 18;
  static constexpr int MaxLayer = 6;
  static constexpr int NormalSize = 2;
  static constexpr int BigSize = 4;
  static constexpr int FenceSize = 4;
  static constexpr int NormalLayer = 1;
  static constexpr int FenceLayer = 2;
  static constexpr float TileLayerOffsetX = -0.15f;
  static constexpr float TileLayerOffsetY = 0.225f;

  static constexpr int TotalStarPerMap = 3;
  static constexpr const char* NormalMapDataPath = "Packs/{0}/{1}";
  static constexpr const char* NormalStarDataPath = "Packs/{0}/star";
  static constexpr const char* PackNameFormat = "Pack {0}";
  static constexpr const char* PackLvFormat = "Level {0}/{1}";
  static constexpr const char* PackStarFormat = "{0}/{1}";
  static constexpr const char* TilesetPathFormat = "Tilesets/{0}";
  static constexpr const char* BgmPathFormat = "BGM/{0}";
  static constexpr int InvalidPackId = -1;
  static constexpr int EventPackId = 0;
  static constexpr float BannerAdsHeight = 240.0f;
  static constexpr std::array<float, 2> StandardScreen{1080.0f, 1920.0f};
  static constexpr float ButtonPressTime = 0.08f;

  // Values copied from the settings asset when it is loaded; settable by code (tests, tools).
  // Written before play starts and only read afterwards, so worker threads may read them.
  static inline int PowerUpHintNb = 1;
  static inline int PowerUpMatchNb = 2;
  static inline float MatchedTilesScore = 1.0f;
};

}  // namespace Mahjong
