/*
 * Builds the settings page in code and connects its two buttons, while the rows themselves are
 * left to the SettingElementUI block. Build creates the objects and leaves the root inactive. Show
 * takes the exit and skin callbacks from its param and then refreshes the texts, and LateUpdate
 * keeps telling the block how much height the page has for it.
 */
#include "app/SettingScreen.h"

#include "app/FitToCanvas.h"
#include "app/Theme.h"
#include "app/UiKit.h"
#include "data/UserData.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/GameServices.h"
#include "services/LocalizeUtils.h"
#include "services/RatingPrompt.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {
// The block's top edge sits 280 below the page's top, so it ends at 1560 and leaves 360 units for
// the buttons.
constexpr float BlockHeight = 1280;  // below the title, above the buttons, in a page built 1920 tall
}  // namespace

SettingScreen& SettingScreen::Build(GameObject& canvas, General::UserData& userData, SettingElementUI::Hooks hooks) {
  GameObject& root = UiKit::Fill(canvas, "SettingScreen");
  auto& screen = root.AddComponent<SettingScreen>();
  screen.userData = &userData;
  // Copied before the move into the block below, because RateUs needs the save hook too.
  screen.hooks = hooks;
  UiKit::Panel(root, Theme::HomeBg);
  // Laid out for the phone's screen; a window of other proportions, or a larger interface size, shows it
  // scaled to fit.
  GameObject& page = UiKit::Rect(root, "Page", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  screen.pageFit = &page.AddComponent<FitToCanvas>(Vec2{940, 1780}, Vec2{40, 40});
  screen.pageFit->SetGrowHeight(true);  // a tall window's height goes to the settings rows
  GameObject& titleBox = UiKit::Rect(page, "Title", {0.5f, 1}, {0, -150}, {900, 130});
  screen.title = &UiKit::Label(titleBox, "Text", "", 84, Theme::TextTitle);
  GameObject& blockObject = UiKit::Rect(page, "Block", {0.5f, 1}, {0, -280}, {880, BlockHeight});
  // With the pivot on the top edge, the -280 above places the block's top, not its middle.
  UiKit::RectOf(blockObject).SetPivot({0.5f, 1});
  screen.settingUI = &SettingElementUI::Build(blockObject, userData, std::move(hooks));
  screen.rateUsBtn = &UiKit::TextButton(page, "rate", {0.5f, 0}, {220, 200}, {380, 140}, "", 48, Theme::ButtonHint);
  screen.backBtn = &UiKit::TextButton(page, "back", {0.5f, 0}, {-220, 200}, {380, 140}, "", 48, Theme::ButtonGo);
  root.SetActive(false);
  return screen;
}

void SettingScreen::Init() {
  BaseScreen::Init();
  // Reads updateSkin at the press, since Show sets it and may replace it; without one the skin is
  // reported as 0.
  settingUI->Init([this](int step) { return updateSkin ? updateSkin(step) : 0; });
  backBtn->onClick.Join([this] { ToAction([this] { Back(); }); });
  rateUsBtn->onClick.Join([this] { ToAction([this] { RateUs(); }); });
}

void SettingScreen::Show(std::shared_ptr<const BaseScreenParam> param) {
  BaseScreen::Show(param);
  // A null param or one of another type keeps the earlier callbacks and skips the block's Show;
  // the texts are still refreshed.
  if (auto p = std::dynamic_pointer_cast<const SettingScreenParam>(param)) {
    onExit = p->onExit;
    updateSkin = p->updateSkin;
    settingUI->Show();
  }
  Localize();
}

void SettingScreen::LateUpdate() { settingUI->SetRoom(BlockHeight + pageFit->Grown()); }

void SettingScreen::Localize() {
  UiKit::SetFitted(*title, LocalizeUtils::GetText("settings_title"), 84, 900);
  UiKit::SetFitted(*backBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText("common_back"), 48,
                   360);
  UiKit::SetFitted(*rateUsBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText("settings_rate"), 48,
                   360);
  settingUI->Localize();
}

void SettingScreen::Hide() {
  BaseScreen::Hide();
  settingUI->Hide();
}

void SettingScreen::RateUs() {
  // With services present the prompt gets the profile and this method saves nothing itself;
  // without them the press is recorded and saved here.
  if (GameServices* services = GameServices::Instance()) {
    RatingPrompt::OnSettingsRate(*userData, services->Review());
    return;
  }
  userData->isRated = true;
  userData->rateBtnPress += 1;
  if (hooks.save) hooks.save();
}

}  // namespace Mahjong
