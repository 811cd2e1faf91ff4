#pragma once
// The house rewarded ad: a full-screen card with a countdown; the reward is earned when the
// countdown ends, never when the card is closed before ("close" button or the back key).
// Scripts find it as the top popup "RewardedAd".

#include <functional>
#include <memory>
#include <string>

#include "app/BasePopup.h"

namespace Platform {
class Text;
}

namespace Mahjong {

class RewardedAdParam : public BasePopupParam {
 public:
  RewardedAdParam(std::string unit, float seconds, std::function<void()> earned, std::function<void()> closed)
      : BasePopupParam(std::move(closed)), unit(std::move(unit)), seconds(seconds), earned(std::move(earned)) {}
  const std::string unit;
  const float seconds;
  const std::function<void()> earned;
};

class RewardedAd : public BasePopup {
 public:
  static RewardedAd& Build(Platform::GameObject& canvas);
  void Show(std::shared_ptr<const BasePopupParam> param) override;
  bool Earned() const { return earned; }

 protected:
  void Init() override;

 private:
  Platform::Routine Countdown(std::shared_ptr<const RewardedAdParam> param);

  Platform::Text* countdownTxt = nullptr;
  bool earned = false;
  int shows = 0;  // a countdown of an earlier show stops itself
};

}  // namespace Mahjong
