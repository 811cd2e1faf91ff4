#include "app/WinningPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/FitToCanvas.h"
#include "app/PlayInfoPanelUI.h"
#include "app/Theme.h"
#include "app/UiConfig.h"
#include "app/UiKit.h"
#include "gameplay/AudioManager.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {
constexpr float TextWidth = 820;
constexpr float TitleSize = 92, DetailSize = 50, ButtonTextSize = 48;
// The buttons' least widths; a longer label widens its button as far as the row on the card has room.
constexpr float NextWidth = 280, ReplayWidth = 250, HomeWidth = 230, ButtonMargin = 30, ButtonGap = 25;
constexpr float ButtonRowWidth = 810;
constexpr float ButtonsY = 110;
constexpr float CardY = 40, CardMargin = 40;
}  // namespace

WinningPopup& WinningPopup::Build(GameObject& canvas, const RectTransform* column) {
  GameObject& root = UiKit::Fill(canvas, "WinningPopup");
  auto& popup = root.AddComponent<WinningPopup>();
  popup.column = column;
  GameObject& panel = UiKit::Fill(root, "Panel");
  panel.AddComponent<CanvasGroup>();
  UiKit::Panel(panel, Theme::DimStrong);  // dims the board and takes every touch
  GameObject& card = UiKit::Rect(panel, "Card", {0.5f, 0.5f}, {0, CardY}, {860, 760});
  UiKit::Panel(card, Theme::Card);
  popup.card = &UiKit::RectOf(card);
  popup.cardFit = &card.AddComponent<FitToCanvas>(Vec2{860, 840}, Vec2{CardMargin, CardMargin});
  GameObject& titleBox = UiKit::Rect(card, "Title", {0.5f, 1}, {0, -110}, {TextWidth, 130});
  popup.title = &UiKit::Label(titleBox, "Text", "", TitleSize, Theme::TextTitle);
  GameObject& starsBox = UiKit::Rect(card, "Stars", {0.5f, 1}, {0, -270}, {820, 170});
  popup.starsText = &UiKit::Label(starsBox, "Text", "", 150, Theme::Gold);
  GameObject& detailBox = UiKit::Rect(card, "Detail", {0.5f, 1}, {0, -420}, {TextWidth, 90});
  popup.detail = &UiKit::Label(detailBox, "Text", "", DetailSize);
  popup.nextBtn =
      &UiKit::TextButton(card, "next", {0.5f, 0}, {0, ButtonsY}, {NextWidth, 140}, "", ButtonTextSize, Theme::ButtonGo);
  popup.replayBtn = &UiKit::TextButton(card, "replay", {0.5f, 0}, {0, ButtonsY}, {ReplayWidth, 140}, "", ButtonTextSize,
                                       Theme::ButtonAlt);
  popup.homeBtn = &UiKit::TextButton(card, "home", {0.5f, 0}, {0, ButtonsY}, {HomeWidth, 140}, "", ButtonTextSize,
                                     Theme::ButtonPlain);
  popup.SetPanel(&panel);
  panel.SetActive(false);
  return popup;
}

void WinningPopup::Init() {
  BasePopup::Init();
  nextBtn->onClick.Join([this] { Choose(current ? &current->onNext : nullptr); });
  replayBtn->onClick.Join([this] { Choose(current ? &current->onReplay : nullptr); });
  homeBtn->onClick.Join([this] { Choose(current ? &current->onExit : nullptr); });
}

void WinningPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  current = std::dynamic_pointer_cast<const WinningPopupParam>(param);
  onExit = param ? param->onExit : nullptr;
  KeepClearOfColumn();
  if (!current) return;
  replayBtn->gameObject().SetActive(!current->isDaily);
  const int stars = std::clamp(current->resultInfo.star, 0, 3);
  std::string line;
  for (int i = 0; i < 3; ++i) line += i < stars ? "\u2605" : "\u2606";
  starsText->SetText(line);
  UiKit::SetFitted(*title, LocalizeUtils::GetText(current->isDaily ? "win_daily_title" : "win_title"), TitleSize,
                   TextWidth);
  UiKit::SetFitted(
      *detail,
      fmt::format("{} {}", LocalizeUtils::GetText("win_time_left"), PlayInfoPanelUI::ClockText(current->secondsLeft)),
      DetailSize, TextWidth);
  nextBtn->gameObject().GetComponentInChildren<Text>()->SetText(LocalizeUtils::GetText("win_next") + "  [N]");
  replayBtn->gameObject().GetComponentInChildren<Text>()->SetText(LocalizeUtils::GetText("win_replay") + "  [R]");
  homeBtn->gameObject().GetComponentInChildren<Text>()->SetText(LocalizeUtils::GetText("win_home") + "  [Esc]");
  PlaceButtons();
  PlaySfx(&AssetHolder::win);
}

void WinningPopup::PlaceButtons() {
  // The buttons shown share one row, centred on the card (a daily result has no replay).
  const UiKit::RowButton buttons[] = {{replayBtn, ReplayWidth}, {homeBtn, HomeWidth}, {nextBtn, NextWidth}};
  UiKit::PlaceButtonRow(buttons, {ButtonRowWidth, ButtonGap, ButtonMargin, ButtonTextSize, ButtonsY});
}

void WinningPopup::KeepClearOfColumn() {
  const auto* canvas = gameObject().GetComponentInParent<Canvas>();
  float left = 0;  // canvas units the column takes at the left
  if (column && column->gameObject().ActiveInHierarchy() && column->LaidOut() && canvas && canvas->ScaleFactor() > 0) {
    const Rect r = column->ScreenRect();
    left = std::max(0.f, r.x + r.w) / canvas->ScaleFactor();
  }
  card->SetAnchoredPosition({left / 2, CardY});
  cardFit->SetMargin({CardMargin + left, CardMargin});
}

void WinningPopup::Update() {
  if (!isActivated) return;
  // Before the card's fit in LateUpdate: a resize may have brought or taken the column.
  KeepClearOfColumn();
  auto& input = engine().input();
  if (input.GetKeyDown(Platform::Key::N) || input.GetKeyDown(Platform::Key::Return) ||
      input.GetKeyDown(Platform::Key::Space))
    Choose(current ? &current->onNext : nullptr);
  else if (input.GetKeyDown(Platform::Key::R) && replayBtn->gameObject().ActiveSelf())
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
  co_await WaitForSeconds{UiConfig::ButtonPressTime};
  // The popup closes with the chosen action instead of its exit callback.
  Deactivate(std::move(action));
}

const std::string& WinningPopup::TitleShown() const { return title->GetText(); }
const std::string& WinningPopup::StarsShown() const { return starsText->GetText(); }
const std::string& WinningPopup::DetailShown() const { return detail->GetText(); }
const std::string& WinningPopup::NextShown() const {
  return nextBtn->gameObject().GetComponentInChildren<Text>()->GetText();
}

}  // namespace Mahjong
