/*
 * Lays the card out with empty texts when the popup is built, then fills it from the text table at
 * each showing. The path is Make, which calls Lay to create the panel and buttons, then Init,
 * which connects the buttons, then Show. A subclass with its own wording calls this Show first and
 * replaces the texts afterwards. The close button goes to the base class's exit, while the confirm
 * button waits for a short press delay before OnConfirm.
 */
#include "app/MessagePopup.h"

#include "app/FitToCanvas.h"
#include "app/Theme.h"
#include "app/UiConfig.h"
#include "app/UiKit.h"
#include "gameplay/AudioManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {
constexpr float CardWidth = 880, TextWidth = 780, TitleSize = 78, BodySize = 46, ButtonSize = 50;
}  // namespace

std::string RankName(const LevelInfo& info) {
  const std::string key = "rank_" + std::to_string(info.level);
  // Find is asked first so that a rank without a text, say no entry "rank_12" for level 12, falls
  // back to the name it carries.
  if (LocalizeUtils::Find(key)) return LocalizeUtils::GetText(key);
  return info.name;
}

GameObject& MessagePopup::MakeRoot(GameObject& canvas, const char* name) { return UiKit::Fill(canvas, name); }

// Has to run before Init and Show, which use the buttons and the look stored here. The panel is
// left inactive until the popup is shown.
void MessagePopup::Lay(GameObject& root, Look l) {
  look = l;
  GameObject& p = UiKit::Fill(root, "Panel");
  p.AddComponent<CanvasGroup>();
  UiKit::Panel(p, Theme::DimStrong);  // takes every touch under the card
  GameObject& card = UiKit::Rect(p, "Card", {0.5f, 0.5f}, {0, 40}, {CardWidth, 720});
  UiKit::Panel(card, Theme::Card);
  card.AddComponent<FitToCanvas>(Vec2{CardWidth, 800}, Vec2{40, 40});
  this->card = &card;
  GameObject& titleBox = UiKit::Rect(card, "Title", {0.5f, 1}, {0, -100}, {TextWidth, 120});
  title = &UiKit::Label(titleBox, "Text", "", TitleSize, Theme::TextTitle);
  // Its top edge under the title: three lines end above the daily wait's countdown and the buttons.
  GameObject& bodyBox = UiKit::Rect(card, "Body", {0.5f, 1}, {0, -220}, {TextWidth, 200});
  body = &UiKit::Label(bodyBox, "Text", "", BodySize, Theme::TextSoft);
  body->SetWrap(true);
  // Two buttons 360 wide sit at -200 and 200, which leaves a gap of 40 between them; a single
  // close button takes the middle and the main button colour.
  const bool two = look.confirmKey != nullptr;
  exitBtn = &UiKit::TextButton(card, "close", {0.5f, 0}, {two ? -200.f : 0.f, 100}, {360, 130}, "", ButtonSize,
                               two ? Theme::ButtonAlt : Theme::ButtonGo);
  if (two)
    confirmBtn =
        &UiKit::TextButton(card, "confirm", {0.5f, 0}, {200, 100}, {360, 130}, "", ButtonSize, Theme::ButtonQuit);
  SetPanel(&p);
  p.SetActive(false);
}

void MessagePopup::Init() {
  BasePopup::Init();
  exitBtn->onClick.Join([this] { ToExit(); });
  if (confirmBtn)
    confirmBtn->onClick.Join([this] {
      // The flag is set before the delay starts, so a second press during the wait cannot start
      // another confirm.
      if (hasAction) return;
      PlaySfx(&AssetHolder::clickBtn);
      hasAction = true;
      StartRoutine(DelayedConfirm());
    });
}

Routine MessagePopup::DelayedConfirm() {
  co_await WaitForSeconds{UiConfig::ButtonPressTime};
  OnConfirm();
}

void MessagePopup::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  // Replaced at each showing: without a param the callback of an earlier showing is dropped
  // instead of being run again.
  onExit = param ? param->onExit : nullptr;
  SetTexts(LocalizeUtils::GetText(look.titleKey), look.bodyKey ? LocalizeUtils::GetText(look.bodyKey) : "");
  // The label is fitted to 330 units, which leaves 15 on each side of the 360 wide button.
  UiKit::SetFitted(*exitBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText(look.closeKey),
                   ButtonSize, 330);
  if (confirmBtn)
    UiKit::SetFitted(*confirmBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText(look.confirmKey),
                     ButtonSize, 330);
  if (winSound) PlaySfx(&AssetHolder::win);
}

void MessagePopup::SetTexts(const std::string& t, const std::string& b) {
  // The title has to fit on its line, so it is fitted to the width; the body wraps instead and
  // keeps its size.
  UiKit::SetFitted(*title, t, TitleSize, TextWidth);
  body->SetText(b);
}

const std::string& MessagePopup::TitleShown() const { return title->GetText(); }
const std::string& MessagePopup::BodyShown() const { return body->GetText(); }

CollectAllStarsPopup& CollectAllStarsPopup::Build(GameObject& canvas) {
  // The null confirm key means that no second button is built, so OnConfirm is not reached from
  // this popup.
  auto& p = Make<CollectAllStarsPopup>(canvas, "CollectAllStarsPopup",
                                       {"allstars_title", "allstars_text", "common_close", nullptr});
  p.winSound = true;
  return p;
}

CompletingPackPopup& CompletingPackPopup::Build(GameObject& canvas) {
  auto& p = Make<CompletingPackPopup>(canvas, "CompletingPackPopup",
                                      {"packdone_title", "packdone_text", "packdone_button", nullptr});
  p.winSound = true;
  return p;
}

void CompletingPackPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  // The base call comes first because it writes the standard texts, which would otherwise
  // overwrite the ones set below.
  MessagePopup::Show(param);
  auto p = std::dynamic_pointer_cast<const CompletingPackPopupParam>(param);
  if (p && p->allDone) SetTexts(LocalizeUtils::GetText("alldone_title"), LocalizeUtils::GetText("alldone_text"));
}

RankUpPopup& RankUpPopup::Build(GameObject& canvas) {
  auto& p = Make<RankUpPopup>(canvas, "RankUpPopup", {"rankup_title", "rankup_text", "rankup_button", nullptr});
  p.winSound = true;
  return p;
}

void RankUpPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  MessagePopup::Show(param);
  // A null param or one of another type leaves the standard texts in place, without a rank name.
  if (auto p = std::dynamic_pointer_cast<const RankUpPopupParam>(param))
    SetTexts(LocalizeUtils::GetText("rankup_title"), LocalizeUtils::GetText("rankup_text") + "\n" + RankName(p->info));
}

QuitingPopup& QuitingPopup::Build(GameObject& canvas, std::function<void()> onQuit) {
  auto& p = Make<QuitingPopup>(canvas, "QuitingPopup", {"quit_title", "quit_text", "quit_cancel", "quit_confirm"});
  p.onQuit = std::move(onQuit);
  return p;
}

void QuitingPopup::OnConfirm() {
  // The panel is told to hide before the quit callback runs, so the callback does not have to deal
  // with the popup.
  HidePanel(nullptr);
  if (onQuit) onQuit();
}

}  // namespace Mahjong
