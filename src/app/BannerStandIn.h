#pragma once
// Stand-in for the ad placement until the ads service exists: there is never a banner, so
// its height is 0 and the help bar keeps the bottom of the gameplay screen.

namespace Mahjong {

class BannerStandIn {
 public:
  // Shows the banner and answers its height in pixels: 0, as there is none.
  float ShowBanner() { return 0; }
  void HideBanner() {}
};

}  // namespace Mahjong
