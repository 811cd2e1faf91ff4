#pragma once
// The gameplay screen's way to the banner: the ad manager's when one runs, else none (height 0,
// so the help bar keeps the bottom of the screen).

#include "services/AdmobManager.h"

namespace Mahjong {

class BannerStandIn {
 public:
  // Shows the banner and answers its height in pixels (0 while no banner is shown).
  float ShowBanner() {
    AdmobManager* ads = AdmobManager::Instance();
    return ads ? ads->ShowBanner() : 0;
  }
  void HideBanner() {
    if (AdmobManager* ads = AdmobManager::Instance()) ads->HideBanner();
  }
};

}  // namespace Mahjong
