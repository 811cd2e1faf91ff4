#include "app/WinningPopup.h"

#include <fmt/format.h>

#include "app/BaseScreen.h"
#include "app/PlayInfoPanelUI.h"
#include "app/UiKit.h"
#include "gameplay/AudioManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

namespace Mahjong {

using namespace Platform;

WinningPopup& WinningPopup::Build(GameObject& canvas) {
  GameObject& root = UiKit::Fill(canvas, "WinningPopup");
  auto& popup = root.AddComponent<WinningPopup>();
  GameObject& panel = UiKit::Fill(root, "Panel");
  panel.AddComponent<CanvasGroup>();
  UiKit::Panel(panel, Color::Hex(0x000000b0));  // dims the board and takes every touch
  GameObject& card = UiKit::Rect(panel, "Card", {0.5f, 0.5f}, {0, 40}, {860, 760});
  UiKit::Panel(card, Color::Hex(0x1d3b4cf0));
  GameObject& titleBox = UiKit::Rect(card, "Title", {0.5f, 1}, {0, -110}, {820, 130});
  popup.title = &UiKit::Label(titleBox, "Text", "Level won!", 92, Color::Hex(0xfff1b0ff));
  GameObject& starsBox = UiKit::Rect(card, "Stars", {0.5f, 1}, {0, -270}, {820, 170});
  popup.starsText = &UiKit::Label(starsBox, "Text", "", 150, Color::Hex(0xffcc33ff));
  GameObject& detailBox = UiKit::Rect(card, "Detail", {0.5f, 1}, {0, -420}, {820, 90});
  popup.detail = &UiKit::Label(detailBox, "Text", "", 50);
  popup.nextBtn = &UiKit::TextButton(card, "Next", {0.5f, 0}, {170, 110}, {360, 140}, "Next  [N]", 54,
                                     Color::Hex(0x2f8f6fff));
  popup.replayBtn = &UiKit::TextButton(card, "Replay", {0.5f, 0}, {-210, 110}, {320, 140}, "Replay  [R]", 48,
                                       Color::Hex(0x4f5f7fff));
  popup.SetPanel(&panel);
  panel.SetActive(false);
  return popup;
}

void WinningPopup::Init() {
  BasePopup::Init();
  nextBtn->onClick.Join([this] { Choose(current ? &current->onNext : nullptr); });
  replayBtn->onClick.Join([this] { Choose(current ? &current->onReplay : nullptr); });
}

void WinningPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  current = std::dynamic_pointer_cast<const WinningPopupParam>(param);
  onExit = param ? param->onExit : nullptr;
  if (!current) return;
  const int stars = std::clamp(current->resultInfo.star, 0, 3);
  std::string line;
  for (int i = 0; i < 3; ++i) line += i < stars ? "\u2605" : "\u2606";
  starsText->SetText(line);
  title->SetText(current->isDaily ? "Challenge won!" : fmt::format("Level {} won!", current->resultInfo.mapId));
  detail->SetText(fmt::format("Time left {}", PlayInfoPanelUI::ClockText(current->secondsLeft)));
  PlaySfx(&AssetHolder::win);
}

void WinningPopup::Update() {
  if (!isActivated) return;
  auto& input = engine().input();
  if (input.GetKeyDown(SDL_SCANCODE_N) || input.GetKeyDown(SDL_SCANCODE_RETURN) || input.GetKeyDown(SDL_SCANCODE_SPACE))
    Choose(current ? &current->onNext : nullptr);
  else if (input.GetKeyDown(SDL_SCANCODE_R))
    Choose(current ? &current->onReplay : nullptr);
  else
    BasePopup::Update();
}

void WinningPopup::Choose(const std::function<void()>* action) {
  if (hasAction || !action) return;
  PlaySfx(&AssetHolder::clickBtn);
  hasAction = true;
  StartRoutine(DelayedChoice(*action));
}

Routine WinningPopup::DelayedChoice(std::function<void()> action) {
  co_await WaitForSeconds{BaseScreen::ButtonPressTime};
  // The popup closes with the chosen action instead of its exit callback.
  Deactivate(std::move(action));
}

const std::string& WinningPopup::TitleShown() const { return title->GetText(); }
const std::string& WinningPopup::StarsShown() const { return starsText->GetText(); }

}  // namespace Mahjong
