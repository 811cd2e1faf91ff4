/*
 * Runs a countdown on a card as a coroutine and calls the param's earned callback when it ends.
 * Each Show resets the result and takes a new show number, by which a countdown still waiting from
 * before knows to stop.
 */
#include "app/RewardedAd.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/HouseCard.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace Mahjong {

using namespace Platform;

RewardedAd& RewardedAd::Build(GameObject& canvas) {
  GameObject& root = HouseCard::Root(canvas, "RewardedAd");
  auto& popup = root.AddComponent<RewardedAd>();
  GameObject& panel = UiKit::Fill(root, "Panel");
  popup.SetPanel(&panel);
  GameObject& card = HouseCard::Build(panel, "Lumora", Color::Hex(0x5a3a6aff), popup.exitBtn);
  GameObject& countdown = UiKit::Rect(card, "Countdown", {0.5f, 0.5f}, {0, 60}, {HouseCard::Width - 80, 200});
  popup.countdownTxt = &UiKit::Label(countdown, "Text", "", 56);
  panel.SetActive(false);
  return popup;
}

void RewardedAd::Init() {
  BasePopup::Init();
  exitBtn->onClick.Join([this] { ToExit(); });
}

void RewardedAd::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  onExit = param ? param->onExit : nullptr;
  earned = false;
  ++shows;
  // Without a RewardedAdParam no countdown starts and earned stays false.
  if (auto p = std::dynamic_pointer_cast<const RewardedAdParam>(param)) StartRoutine(Countdown(std::move(p)));
}

Routine RewardedAd::Countdown(std::shared_ptr<const RewardedAdParam> param) {
  const int show = shows;
  // For 2.5 seconds the text goes 3, 2, 1 with waits of 1, 1 and 0.5. Zero or less skips the loop
  // and earns at once.
  for (float left = param->seconds; left > 0; left -= 1) {
    countdownTxt->SetText(fmt::format("Reward in {} s", int(std::ceil(left))));
    co_await WaitForSeconds{std::min(1.f, left)};
    if (show != shows || !IsActivated()) co_return;  // closed early: no reward
  }
  // Set before the callback, so that Earned() is already true inside it.
  earned = true;
  countdownTxt->SetText("Reward earned!");
  if (param->earned) param->earned();
}

}  // namespace Mahjong
