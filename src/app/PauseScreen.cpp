#include "app/PauseScreen.h"

#include "app/FitToCanvas.h"
#include "app/Theme.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

PauseScreen& PauseScreen::Build(GameObject& canvas, General::UserData& userData, SettingElementUI::Hooks hooks) {
  GameObject& root = UiKit::Fill(canvas, "PauseScreen");
  auto& screen = root.AddComponent<PauseScreen>();
  UiKit::Panel(root, Theme::HomeBg);
  // Laid out for the phone's screen; a window of other proportions, or a larger interface size, shows it
  // scaled to fit.
  GameObject& page = UiKit::Rect(root, "Page", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  page.AddComponent<FitToCanvas>(Vec2{940, 1800}, Vec2{40, 40});
  GameObject& titleBox = UiKit::Rect(page, "Title", {0.5f, 1}, {0, -140}, {900, 130});
  screen.title = &UiKit::Label(titleBox, "Text", "", 96, Theme::TextTitle);
  GameObject& blockObject = UiKit::Rect(page, "Block", {0.5f, 1}, {0, -260}, {880, 1100});
  UiKit::RectOf(blockObject).SetPivot({0.5f, 1});
  screen.settingUI = &SettingElementUI::Build(blockObject, userData, std::move(hooks));
  screen.resumeBtn = &UiKit::TextButton(page, "resume", {0.5f, 0}, {0, 390}, {620, 150}, "", 56, Theme::ButtonGo);
  screen.replayBtn = &UiKit::TextButton(page, "replay", {0.5f, 0}, {-165, 200}, {290, 140}, "", 46, Theme::ButtonAlt);
  screen.homeBtn = &UiKit::TextButton(page, "home", {0.5f, 0}, {165, 200}, {290, 140}, "", 46, Theme::ButtonPlain);
  root.SetActive(false);
  return screen;
}

void PauseScreen::Init() {
  BaseScreen::Init();
  settingUI->Init([this](int step) { return current && current->updateSkin ? current->updateSkin(step) : 0; });
  resumeBtn->onClick.Join([this] { ToAction([this] { Back(); }); });
  replayBtn->onClick.Join([this] {
    ToAction([this] {
      auto p = current;
      Hide();
      if (p && p->onReplay) p->onReplay();
    });
  });
  homeBtn->onClick.Join([this] {
    ToAction([this] {
      auto p = current;
      Hide();
      if (p && p->onHome) p->onHome();
    });
  });
}

void PauseScreen::Show(std::shared_ptr<const BaseScreenParam> param) {
  BaseScreen::Show(param);
  settingUI->Show();
  if (auto p = std::dynamic_pointer_cast<const PauseScreenParam>(param)) {
    current = p;
    onExit = p->onExit;
    replayBtn->gameObject().SetActive(!p->isDaily);
  }
  Localize();
}

void PauseScreen::Localize() {
  UiKit::SetFitted(*title, LocalizeUtils::GetText("pause_title"), 96, 900);
  UiKit::SetFitted(*resumeBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText("pause_resume"), 56,
                   600);
  UiKit::SetFitted(*replayBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText("pause_replay"), 46,
                   270);
  UiKit::SetFitted(*homeBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText("pause_home"), 46,
                   270);
  settingUI->Localize();
}

void PauseScreen::Hide() {
  BaseScreen::Hide();
  settingUI->Hide();
}

}  // namespace Mahjong
