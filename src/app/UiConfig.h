#pragma once
// Fixed numbers and caption formats of the screens and popups.

#include <array>

namespace Mahjong {

struct UiConfig {
  // The reference screen that layouts are made for, in pixels.
  static constexpr std::array<float, 2> StandardScreen{1080.0f, 1920.0f};
  // Height kept free for the banner ad, in pixels.
  static constexpr float BannerAdsHeight = 240.0f;
  // Seconds of the wait around a button press, so the press shows before its action runs.
  static constexpr float ButtonPressTime = 0.08f;
  static constexpr const char* PackNameFormat = "Pack {0}";
  static constexpr const char* PackLvFormat = "Level {0}/{1}";
  static constexpr const char* PackStarFormat = "{0}/{1}";
};

}  // namespace Mahjong
