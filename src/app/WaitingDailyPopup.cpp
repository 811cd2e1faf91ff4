#include "app/WaitingDailyPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"
#include "services/TimeManager.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

WaitingDailyPopup& WaitingDailyPopup::Build(GameObject& canvas, ShowRewarded showRewarded) {
  auto& p = Make<WaitingDailyPopup>(canvas, "WaitingDailyPopup",
                                    {"dailywait_title", "dailywait_text", "common_close", "dailywait_watch"});
  p.showRewarded = std::move(showRewarded);
  GameObject& box = UiKit::Rect(*p.card, "Countdown", {0.5f, 0.5f}, {0, -110}, {700, 110});
  p.countDownTxt = &UiKit::Label(box, "Text", "00:00:00", 90, Theme::Gold);
  p.confirmBtn->gameObject().SetName("watch");
  return p;
}

std::string WaitingDailyPopup::CountdownText(double seconds) {
  const long long s = std::max(0LL, static_cast<long long>(std::floor(seconds)));
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

void WaitingDailyPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  MessagePopup::Show(param);
  exitBtn->SetInteractable(true);
  confirmBtn->SetInteractable(true);
  auto p = std::dynamic_pointer_cast<const WaitingDailyPopupParam>(param);
  if (!p) return;
  playDaily = p->playDaily;
  timeLeft = static_cast<double>(General::TimeManager::GetSecondsToTomorrow());
  Refresh();
}

void WaitingDailyPopup::Update() {
  BasePopup::Update();
  if (!isActivated) return;
  timeLeft -= engine().time().deltaTime;
  if (timeLeft <= 0) {
    timeLeft = 0;
    exitBtn->SetInteractable(false);
    confirmBtn->SetInteractable(false);
    Hide();
  }
  Refresh();
}

void WaitingDailyPopup::Refresh() {
  countDownTxt->SetText(LocalizeUtils::GetText("dailywait_countdown") + " " + CountdownText(timeLeft));
}

void WaitingDailyPopup::OnConfirm() {
  Hide();
  // No ready video (or none rewarded): no play, no message.
  if (showRewarded) showRewarded(playDaily);
}

const std::string& WaitingDailyPopup::CountdownShown() const { return countDownTxt->GetText(); }

}  // namespace Mahjong
