#pragma once
// Puts the house ads and the review thank-you card on screen: the cards as popups of the scene's
// popup queue, the banner as a strip at the bottom of a canvas.

#include <vector>

#include "services/HouseAdService.h"
#include "services/HouseReviewService.h"

namespace Platform {
class GameObject;
}

namespace Mahjong {

class BasePopup;
class BaseUIMain;

class HouseAdScreens final : public HouseAdPresenter, public ThankYouPresenter {
 public:
  // Builds the three cards and the banner strip under `canvas`; the cards are added to `popups`
  // for the popup owner to register. ui must outlive this object.
  HouseAdScreens(BaseUIMain& ui, Platform::GameObject& canvas, std::vector<BasePopup*>& popups);

  void ShowInterstitialCard(const std::string& unit, std::function<void()> closed) override;
  void ShowRewardedCard(const std::string& unit, float seconds, std::function<void()> earned,
                        std::function<void()> closed) override;
  void SetBannerVisible(bool visible) override;
  void ShowThankYouCard(std::function<void()> closed) override;

  // The strip's height in canvas units (the ad manager's banner height, converted).
  void SetBannerHeight(float height);
  bool BannerVisible() const;

 private:
  BaseUIMain& ui;
  Platform::GameObject* banner = nullptr;
};

}  // namespace Mahjong
