/*
 * Builds a banner strip, two ad cards and a thank-you card on one canvas, and opens them on
 * request. The constructor makes the banner hidden and adds the three popups to the caller's list;
 * the card methods then ask the UI for a popup by its type, passing a new param that carries the
 * callbacks.
 */
#include "app/HouseAdScreens.h"

#include "app/BaseUIMain.h"
#include "app/InterstitialAd.h"
#include "app/ReviewThanksPopup.h"
#include "app/RewardedAd.h"
#include "app/UiConfig.h"
#include "app/UiKit.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace Mahjong {

using namespace Platform;

namespace {
constexpr float DefaultBannerHeight = 150;  // canvas units, until the ad manager gives one
}

HouseAdScreens::HouseAdScreens(BaseUIMain& ui_, GameObject& canvas, std::vector<BasePopup*>& popups) : ui(ui_) {
  banner = &UiKit::Rect(canvas, "HouseBanner", {0.5f, 0}, {0, 0}, {UiConfig::StandardScreen[0], DefaultBannerHeight});
  UiKit::Panel(*banner, Color::Hex(0x000000ff));
  UiKit::Label(*banner, "Text", "Lumora: new packs every month", 40);
  banner->SetActive(false);
  popups.push_back(&InterstitialAd::Build(canvas));
  popups.push_back(&RewardedAd::Build(canvas));
  popups.push_back(&ReviewThanksPopup::Build(canvas));
}

void HouseAdScreens::ShowInterstitialCard(const std::string& unit, std::function<void()> closed) {
  ui.ShowPopup<InterstitialAd>(std::make_shared<InterstitialAdParam>(unit, std::move(closed)));
}

void HouseAdScreens::ShowRewardedCard(const std::string& unit, float seconds, std::function<void()> earned,
                                      std::function<void()> closed) {
  ui.ShowPopup<RewardedAd>(std::make_shared<RewardedAdParam>(unit, seconds, std::move(earned), std::move(closed)));
}

void HouseAdScreens::ShowThankYouCard(std::function<void()> closed) {
  ui.ShowPopup<ReviewThanksPopup>(std::make_shared<ReviewThanksParam>(std::move(closed)));
}

// The banner is switched on and off, not rebuilt, so a height set while it is hidden holds at its
// next showing.
void HouseAdScreens::SetBannerVisible(bool visible) { banner->SetActive(visible); }

bool HouseAdScreens::BannerVisible() const { return banner->ActiveSelf(); }

void HouseAdScreens::SetBannerHeight(float height) {
  auto& rect = UiKit::RectOf(*banner);
  // Only the height changes. Zero or less falls back to the default: 90 gives 90, 0 gives 150.
  rect.SetSizeDelta({rect.SizeDelta().x, height > 0 ? height : DefaultBannerHeight});
}

}  // namespace Mahjong
