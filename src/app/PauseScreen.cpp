#include "app/PauseScreen.h"

#include <algorithm>
#include <vector>

#include "app/FitToCanvas.h"
#include "app/Theme.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {
// The three buttons in one row along the bottom, so the settings block keeps the height for its
// rows (they stack and grow at a larger interface size). Resume, the way back to the level, in the
// middle and wider.
constexpr float ButtonsY = 140, ButtonHeight = 150, Gap = 20;
// The buttons' least widths; a longer label widens its button as far as the row has room. The
// three labels share one size.
constexpr float ResumeWidth = 360, SideWidth = 270, RowWidth = ResumeWidth + 2 * SideWidth + 2 * Gap;
constexpr float LabelSize = 52, LabelMargin = 30;
constexpr float BlockTop = 280, BlockHeight = 1920 - BlockTop - (ButtonsY + ButtonHeight + 40);
}  // namespace

PauseScreen& PauseScreen::Build(GameObject& canvas, General::UserData& userData, SettingElementUI::Hooks hooks) {
  GameObject& root = UiKit::Fill(canvas, "PauseScreen");
  auto& screen = root.AddComponent<PauseScreen>();
  UiKit::Panel(root, Theme::HomeBg);
  // Laid out for the phone's screen; a window of other proportions, or a larger interface size, shows it
  // scaled to fit.
  GameObject& page = UiKit::Rect(root, "Page", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  screen.pageFit = &page.AddComponent<FitToCanvas>(Vec2{940, 1800}, Vec2{40, 40});
  screen.pageFit->SetGrowHeight(true);  // a tall window's height goes to the settings rows
  GameObject& titleBox = UiKit::Rect(page, "Title", {0.5f, 1}, {0, -140}, {900, 130});
  screen.title = &UiKit::Label(titleBox, "Text", "", 96, Theme::TextTitle);
  GameObject& blockObject = UiKit::Rect(page, "Block", {0.5f, 1}, {0, -BlockTop}, {880, BlockHeight});
  UiKit::RectOf(blockObject).SetPivot({0.5f, 1});
  screen.settingUI = &SettingElementUI::Build(blockObject, userData, std::move(hooks));
  screen.replayBtn = &UiKit::TextButton(page, "replay", {0.5f, 0}, {0, ButtonsY}, {SideWidth, ButtonHeight}, "",
                                        LabelSize, Theme::ButtonAlt);
  screen.resumeBtn = &UiKit::TextButton(page, "resume", {0.5f, 0}, {0, ButtonsY}, {ResumeWidth, ButtonHeight}, "",
                                        LabelSize, Theme::ButtonGo);
  screen.homeBtn = &UiKit::TextButton(page, "home", {0.5f, 0}, {0, ButtonsY}, {SideWidth, ButtonHeight}, "", LabelSize,
                                      Theme::ButtonPlain);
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

void PauseScreen::PlaceButtons() {
  // The buttons shown share one row, in the middle (without replay the other two stay together).
  const UiKit::RowButton buttons[] = {{replayBtn, SideWidth}, {resumeBtn, ResumeWidth}, {homeBtn, SideWidth}};
  UiKit::PlaceButtonRow(buttons, {RowWidth, Gap, LabelMargin, LabelSize, ButtonsY});
}

void PauseScreen::LateUpdate() { settingUI->SetRoom(BlockHeight + pageFit->Grown()); }

void PauseScreen::Localize() {
  UiKit::SetFitted(*title, LocalizeUtils::GetText("pause_title"), 96, 900);
  resumeBtn->gameObject().GetComponentInChildren<Text>()->SetText(LocalizeUtils::GetText("pause_resume"));
  replayBtn->gameObject().GetComponentInChildren<Text>()->SetText(LocalizeUtils::GetText("pause_replay"));
  homeBtn->gameObject().GetComponentInChildren<Text>()->SetText(LocalizeUtils::GetText("pause_home"));
  PlaceButtons();
  settingUI->Localize();
}

void PauseScreen::Hide() {
  BaseScreen::Hide();
  settingUI->Hide();
}

}  // namespace Mahjong
