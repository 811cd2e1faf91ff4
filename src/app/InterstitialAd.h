#pragma once
// The house interstitial: a full-screen card over everything, closed with its "close" button (or
// the back key). Scripts find it as the top popup "InterstitialAd". The placement's unit is the
// service's business and is not shown.

#include <functional>
#include <memory>
#include <string>

#include "app/BasePopup.h"

namespace Mahjong {

class InterstitialAdParam : public BasePopupParam {
 public:
  InterstitialAdParam(std::string unit, std::function<void()> closed)
      : BasePopupParam(std::move(closed)), unit(std::move(unit)) {}
  const std::string unit;
};

class InterstitialAd : public BasePopup {
 public:
  static InterstitialAd& Build(Platform::GameObject& canvas);
  void Show(std::shared_ptr<const BasePopupParam> param) override;

 protected:
  void Init() override;
};

}  // namespace Mahjong
