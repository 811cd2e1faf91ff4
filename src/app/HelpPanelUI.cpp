#include "app/HelpPanelUI.h"

#include <fmt/format.h>

#include "app/UiKit.h"
#include "data/GameConfig.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Tweens.h"

namespace Mahjong {

using namespace Platform;

HelpPanelUI& HelpPanelUI::Build(GameObject& footer) {
  auto& help = footer.AddComponent<HelpPanelUI>();
  GameObject& bar = UiKit::Fill(footer, "Bar");
  help.panel = bar.GetComponent<RectTransform>();
  struct Entry {
    const char* name;
    const char* label;
    int cost;
    Event<>* event;
    Button** button;
    Color color;
  };
  const Entry entries[] = {
      {"Light", "Free", GameConfigValues::DisplayCost, &help.OnFreeTileDisplay, &help.helpLightBtn,
       Color::Hex(0x2f8f6fff)},
      {"Hint", "Hint", GameConfigValues::HintCost, &help.OnHint, &help.helpHintBtn, Color::Hex(0x2f6f9fff)},
      {"Undo", "Undo", GameConfigValues::UndoCost, &help.OnUndo, &help.helpUndoBtn, Color::Hex(0x8f6f2fff)},
      {"Shuffle", "Shuffle", GameConfigValues::ShuffleCost, &help.OnShuffle, &help.helpShuffleBtn,
       Color::Hex(0x8f3f5fff)},
  };
  const float width = 236, gap = 18;
  const float start = -(4 * width + 3 * gap) / 2 + width / 2;
  for (int i = 0; i < 4; ++i) {
    const Entry& e = entries[i];
    Button& b = UiKit::TextButton(bar, e.name, {0.5f, 0.5f}, {start + i * (width + gap), 20}, {width, 170}, e.label, 50,
                                  e.color);
    GameObject& price = UiKit::Rect(b.gameObject(), "Price", {0.5f, 0}, {0, 10}, {width, 50});
    UiKit::Label(price, "Text", e.cost > 0 ? fmt::format("-{}s", e.cost) : "free", 36, Color::Hex(0xffffffc8));
    Event<>* event = e.event;
    b.onClick.Join([event] { event->Raise(); });
    *e.button = &b;
  }
  return help;
}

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
