#pragma once
// Fixed numbers of the rules. The geometry constants are compile-time; the values that the
// packaged settings asset overrides are plain statics with the values of a fresh asset.
// Resource paths live with the layer that reads them (data/Resources.h, gameplay), interface
// constants with the app (app/UiConfig.h).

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
  static constexpr int InvalidPackId = -1;
  static constexpr int EventPackId = 0;

  // Values copied from the settings asset when it is loaded; settable by code (tests, tools).
  // Written before play starts and only read afterwards, so worker threads may read them.
  static inline int PowerUpHintNb = 1;
  static inline int PowerUpMatchNb = 2;
  static inline float MatchedTilesScore = 1.0f;
};

}  // namespace Mahjong
