#include "app/HelpPanelUI.h"

#include <fmt/format.h>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "data/GameConfig.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Tweens.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {
constexpr float ButtonWidth = 236, TextMargin = 20;
constexpr float NameSize = 50, PriceSize = 36;
}  // namespace

HelpPanelUI& HelpPanelUI::Build(GameObject& footer) {
  auto& help = footer.AddComponent<HelpPanelUI>();
  GameObject& bar = UiKit::Fill(footer, "Bar");
  help.panel = bar.GetComponent<RectTransform>();
  struct Entry {
    const char* name;
    const char* key;
    int cost;
    Event<>* event;
    Button** button;
    Color color;
  };
  const Entry entries[] = {
      {"free-tiles", "game_help_display", GameConfigValues::DisplayCost, &help.OnFreeTileDisplay, &help.helpLightBtn,
       Theme::ButtonGo},
      {"hint", "game_help_hint", GameConfigValues::HintCost, &help.OnHint, &help.helpHintBtn, Theme::ButtonHint},
      {"undo", "game_help_undo", GameConfigValues::UndoCost, &help.OnUndo, &help.helpUndoBtn, Theme::ButtonUndo},
      {"shuffle", "game_help_shuffle", GameConfigValues::ShuffleCost, &help.OnShuffle, &help.helpShuffleBtn,
       Theme::ButtonShuffle},
  };
  const float width = ButtonWidth, gap = 18;
  const float start = -(4 * width + 3 * gap) / 2 + width / 2;
  for (int i = 0; i < 4; ++i) {
    const Entry& e = entries[i];
    Button& b = UiKit::TextButton(bar, e.name, {0.5f, 0.5f}, {start + i * (width + gap), 20}, {width, 170}, "",
                                  NameSize, e.color);
    GameObject& price = UiKit::Rect(b.gameObject(), "Price", {0.5f, 0}, {0, 10}, {width, 50});
    help.labels[i] = {e.key, e.cost, b.gameObject().GetComponentInChildren<Text>(),
                      &UiKit::Label(price, "Text", "", PriceSize, Theme::PriceText)};
    Event<>* event = e.event;
    b.onClick.Join([event] { event->Raise(); });
    *e.button = &b;
  }
  help.Localize();
  return help;
}

void HelpPanelUI::Localize() {
  for (const Label& l : labels) {
    UiKit::SetFitted(*l.name, LocalizeUtils::GetText(l.key), NameSize, ButtonWidth - TextMargin);
    // A free help shows no price.
    const std::string price =
        l.cost > 0 ? fmt::format(fmt::runtime(LocalizeUtils::GetText("game_help_cost")), l.cost) : std::string();
    UiKit::SetFitted(*l.price, price, PriceSize, ButtonWidth - TextMargin);
  }
}

const std::string& HelpPanelUI::NameShown(int index) const { return labels[index].name->GetText(); }
const std::string& HelpPanelUI::PriceShown(int index) const { return labels[index].price->GetText(); }

void HelpPanelUI::Show(bool anim) {
  isActive = true;
  move.Kill(false);
  if (!anim) {
    panel->SetAnchoredPosition({0, 0});
    return;
  }
  panel->SetAnchoredPosition({0, hidePosY});
  move = Tweens::AnchorPosY(*panel, 0, animTime);
}

void HelpPanelUI::Hide() {
  isActive = false;
  move.Kill(false);
  panel->SetAnchoredPosition({0, 0});
  move = Tweens::AnchorPosY(*panel, hidePosY, animTime);
}

}  // namespace Mahjong
