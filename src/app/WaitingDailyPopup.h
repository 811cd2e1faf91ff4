#pragma once
// "Come back tomorrow": the daily plays are used up. Counts down to the next local midnight
// (real seconds, also on the nights the clocks move) and closes itself at 0; a rewarded video
// would give one more play.

#include <functional>
#include <memory>
#include <string>

#include "app/MessagePopup.h"

namespace Mahjong {

class WaitingDailyPopupParam : public BasePopupParam {
 public:
  explicit WaitingDailyPopupParam(std::function<void()> playDaily) : playDaily(std::move(playDaily)) {}
  const std::function<void()> playDaily;
};

class WaitingDailyPopup : public MessagePopup {
 public:
  // Asks for a rewarded video; calls the reward later on the main thread, or never (false when
  // no video is ready).
  using ShowRewarded = std::function<bool(std::function<void()> onReward)>;
  static WaitingDailyPopup& Build(Platform::GameObject& canvas, ShowRewarded showRewarded);

  void Show(std::shared_ptr<const BasePopupParam> param) override;
  // "hh:mm:ss".
  static std::string CountdownText(double seconds);
  const std::string& CountdownShown() const;
  double TimeLeft() const { return timeLeft; }

 protected:
  void Update() override;
  void OnConfirm() override;

 private:
  void Refresh();

  Platform::Text* countDownTxt = nullptr;
  ShowRewarded showRewarded;
  std::function<void()> playDaily;
  double timeLeft = 0;
};

}  // namespace Mahjong
