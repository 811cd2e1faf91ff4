/*
 * Covers the board when a level fails to start and offers the ways out. Build lays out an empty
 * card, Show fills it and keeps the param in `current`, and a click or key passes through Choose,
 * which starts a delayed routine that closes the popup with the chosen callback. The button
 * handlers look at `current` when clicked, so they are joined once and still serve each new
 * showing.
 */
#include "app/LevelErrorPopup.h"

#include <fmt/format.h>

#include "app/FitToCanvas.h"
#include "app/Theme.h"
#include "app/UiConfig.h"
#include "app/UiKit.h"
#include "gameplay/AudioManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {

constexpr float CardWidth = 860;
constexpr float TextWidth = 800;
constexpr float ButtonWidth = 340;
constexpr float TitleSize = 64, LevelSize = 50, ButtonSize = 50;

// The key's text, or the English stand-in while the table lacks the key (asked without the
// missing-key error, which would repeat at every failed start).
std::string TextOr(const char* key, const char* english) {
  const Localization::LocalizeData* row = LocalizeUtils::Find(key);
  if (!row) return english;
  const std::string& text = row->GetText(LocalizeUtils::CurrentLanguage());
  // An empty cell counts as missing too, so an untranslated title shows in English rather than
  // blank.
  return text.empty() ? std::string(english) : text;
}

}  // namespace

LevelErrorPopup& LevelErrorPopup::Build(GameObject& canvas) {
  GameObject& root = UiKit::Fill(canvas, "LevelErrorPopup");
  auto& popup = root.AddComponent<LevelErrorPopup>();
  GameObject& panel = UiKit::Fill(root, "Panel");
  panel.AddComponent<CanvasGroup>();
  UiKit::Panel(panel, Theme::DimOpaque);  // hides the empty board and takes every touch
  GameObject& card = UiKit::Rect(panel, "Card", {0.5f, 0.5f}, {0, 40}, {CardWidth, 760});
  UiKit::Panel(card, Theme::ErrorCard);
  // The card is 760 high and sits 40 above the centre, so its top is 380 + 40 = 420 away from it;
  // the height to fit is twice that, 840.
  card.AddComponent<FitToCanvas>(Vec2{CardWidth, 840}, Vec2{40, 40});
  GameObject& titleBox = UiKit::Rect(card, "Title", {0.5f, 1}, {0, -50}, {TextWidth, 110});
  popup.title = &UiKit::Label(titleBox, "Text", "", TitleSize, Theme::ErrorTitle);
  GameObject& levelBox = UiKit::Rect(card, "Level", {0.5f, 1}, {0, -170}, {TextWidth, 80});
  popup.level = &UiKit::Label(levelBox, "Text", "", LevelSize);
  GameObject& reasonBox = UiKit::Rect(card, "Reason", {0.5f, 1}, {0, -280}, {TextWidth, 210});
  popup.reason = &UiKit::Label(reasonBox, "Text", "", 36, Theme::ErrorText, TextAlign::Top);
  popup.reason->SetWrap(true);
  popup.backBtn =
      &UiKit::TextButton(card, "back", {0.5f, 0}, {-190, 110}, {ButtonWidth, 140}, "", ButtonSize, Theme::ButtonGo);
  popup.quitBtn =
      &UiKit::TextButton(card, "quit", {0.5f, 0}, {190, 110}, {ButtonWidth, 140}, "", ButtonSize, Theme::ButtonQuit);
  popup.SetPanel(&panel);
  panel.SetActive(false);
  return popup;
}

void LevelErrorPopup::Init() {
  BasePopup::Init();
  // With no way back this passes null, which Choose ignores.
  backBtn->onClick.Join([this] { Choose(current && current->onBack ? &current->onBack : nullptr); });
  quitBtn->onClick.Join([this] { Choose(current ? &current->onQuit : nullptr); });
}

void LevelErrorPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  // A param of another type leaves `current` null: the texts stay as they were and both buttons do
  // nothing.
  current = std::dynamic_pointer_cast<const LevelErrorPopupParam>(param);
  onExit = param ? param->onExit : nullptr;
  if (!current) return;
  UiKit::SetFitted(*title, TextOr(TitleKey, "This level cannot be opened"), TitleSize, TextWidth);
  // The pattern comes from the text table, so fmt checks it only at run time; a translation may
  // use just these two arguments, pack then map.
  const std::string levelLine =
      fmt::format(fmt::runtime(LocalizeUtils::GetText("game_level_title")), current->packId, current->mapId);
  UiKit::SetFitted(*level, levelLine, LevelSize, TextWidth);
  reason->SetText(current->reason);
  backBtn->gameObject().SetActive(static_cast<bool>(current->onBack));
  UiKit::SetFitted(*backBtn->gameObject().GetComponentInChildren<Text>(),
                   LocalizeUtils::GetText("common_back") + "  [B]", ButtonSize, ButtonWidth - 30);
  UiKit::SetFitted(*quitBtn->gameObject().GetComponentInChildren<Text>(),
                   LocalizeUtils::GetText("quit_confirm") + "  [Q]", ButtonSize, ButtonWidth - 30);
}

void LevelErrorPopup::Update() {
  if (!isActivated) return;
  auto& input = engine().input();
  // Back is tested before quit, so B and Q pressed in the same frame go back. Without onBack,
  // these three keys fall through to the base popup's own handling.
  if (current && current->onBack &&
      (input.GetKeyDown(Platform::Key::B) || input.GetKeyDown(Platform::Key::Return) ||
       input.GetKeyDown(Platform::Key::Space)))
    Choose(&current->onBack);
  else if (current && input.GetKeyDown(Platform::Key::Q))
    Choose(&current->onQuit);
  else
    BasePopup::Update();
}

void LevelErrorPopup::Choose(const std::function<void()>* action) {
  // hasAction drops a second click or key while the first choice waits out its delay. An empty
  // function is refused here because calling one would throw.
  if (hasAction || !action || !*action) return;
  PlaySfx(&AssetHolder::clickBtn);
  hasAction = true;
  StartRoutine(DelayedChoice(*action));
}

// Takes the action by value: the routine runs on after Choose has returned, and a new Show could
// replace `current` during the wait and free the param that a reference would point into.
Routine LevelErrorPopup::DelayedChoice(std::function<void()> action) {
  co_await WaitForSeconds{UiConfig::ButtonPressTime};
  Deactivate(std::move(action));
}

const std::string& LevelErrorPopup::TitleShown() const { return title->GetText(); }
const std::string& LevelErrorPopup::LevelShown() const { return level->GetText(); }
const std::string& LevelErrorPopup::ReasonShown() const { return reason->GetText(); }
// Answers from the button's active flag, which Show sets from onBack.
bool LevelErrorPopup::CanGoBack() const { return backBtn->gameObject().ActiveSelf(); }

}  // namespace Mahjong
