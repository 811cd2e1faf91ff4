#include "app/HelpPanelUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "data/GameConfig.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Tweens.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {
constexpr float ButtonWidth = 236, ButtonHeight = 170, TextMargin = 20, Gap = 18;
constexpr float NameSize = 50, PriceSize = 36;
constexpr float NameLift = 25;         // the names' box sits above the price line
constexpr float MinNameShare = 0.6f;   // names never shrink below this share of their size
constexpr float OneLineShare = 0.85f;  // down to this share a name stays on one line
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
  for (int i = 0; i < 4; ++i) {
    const Entry& e = entries[i];
    Button& b =
        UiKit::TextButton(bar, e.name, {0.5f, 0.5f}, {0, 0}, {ButtonWidth, ButtonHeight}, "", NameSize, e.color);
    GameObject& price = UiKit::Rect(b.gameObject(), "Price", {0.5f, 0}, {0, 10}, {ButtonWidth, 50});
    Text* name = b.gameObject().GetComponentInChildren<Text>();
    // The name keeps above the price, also on two lines.
    RectTransform& nameRect = *name->gameObject().GetComponent<RectTransform>();
    nameRect.SetAnchoredPosition({0, NameLift});
    nameRect.SetSizeDelta({-TextMargin, -2 * NameLift});
    help.labels[i] = {e.key, e.cost, name, &UiKit::Label(price, "Text", "", PriceSize, Theme::PriceText)};
    Event<>* event = e.event;
    b.onClick.Join([event] { event->Raise(); });
    *e.button = &b;
    help.buttons[i] = &b;
  }
  help.SetGrid(false);
  GameObject& lamp = UiKit::Rect(help.helpLightBtn->gameObject(), "Lamp", {1, 1}, {-8, -4}, {40, 40});
  help.lamp = &UiKit::Label(lamp, "Text", "\u25CF", 30, Theme::StarEmpty);
  help.ShowFreeTilesOn(false);
  help.Localize();
  return help;
}

void HelpPanelUI::SetGrid(bool twoRows) {
  for (int i = 0; i < 4; ++i) {
    const Vec2 at = twoRows ? Vec2{(i % 2 - 0.5f) * (ButtonWidth + Gap), (0.5f - i / 2) * (ButtonHeight + Gap)}
                            : Vec2{(i - 1.5f) * (ButtonWidth + Gap), 20};
    UiKit::RectOf(buttons[i]->gameObject()).SetAnchoredPosition(at);
  }
}

Vec2 HelpPanelUI::Size(bool twoRows) {
  return twoRows ? Vec2{2 * ButtonWidth + 3 * Gap, 2 * ButtonHeight + 3 * Gap} : Vec2{1080, Theme::FooterHeight};
}

void HelpPanelUI::ShowFreeTilesOn(bool on) {
  freeTilesOn = on;
  lamp->SetText(on ? "\u25CF" : "\u25CB");
  lamp->SetColor(on ? Theme::Gold : Theme::StarEmpty);
}

float HelpPanelUI::NameSizeShown(int index) const { return labels[index].name->FontSize(); }
Vec2 HelpPanelUI::NameDrawnSize(int index) const { return labels[index].name->DrawnSize(); }
Vec2 HelpPanelUI::NameBox() const { return {ButtonWidth - TextMargin, ButtonHeight - 2 * NameLift}; }

namespace {

// The widest line of text split at its best space into two lines (one line when it has none).
float TwoLineWidth(Fonts& fonts, const std::string& text, int size) {
  float best = fonts.Measure(text, size, true).x;
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1))
    best = std::min(best, std::max(fonts.Measure(text.substr(0, at), size, true).x,
                                   fonts.Measure(text.substr(at + 1), size, true).x));
  return best;
}

}  // namespace

void HelpPanelUI::Localize() {
  // One size for the four names: the largest at which every name fits, wrapped where it must be.
  Fonts& fonts = engine().fonts();
  const float maxWidth = ButtonWidth - TextMargin;
  const int probe = static_cast<int>(NameSize);
  float size = NameSize;
  for (const Label& l : labels) {
    const std::string text = LocalizeUtils::GetText(l.key);
    const float oneLine = fonts.Measure(text, probe, true).x;
    if (oneLine <= maxWidth) continue;
    // A little smaller on one line reads better than two lines; glyph widths do not scale
    // exactly with the size, so keep a little room.
    const float shrunk = 0.97f * NameSize * maxWidth / oneLine;
    const float wrapped = 0.97f * NameSize * maxWidth / TwoLineWidth(fonts, text, probe);
    size = std::min(size, shrunk >= NameSize * OneLineShare ? shrunk : std::max(shrunk, wrapped));
  }
  size = std::max(size, NameSize * MinNameShare);
  for (const Label& l : labels) {
    const std::string text = LocalizeUtils::GetText(l.key);
    l.name->SetText(text);
    l.name->SetFontSize(size);
    // Only between words: a single long word is shrunk, never broken.
    l.name->SetWrap(text.find(' ') != std::string::npos &&
                    fonts.Measure(text, static_cast<int>(std::lround(size)), true).x > maxWidth);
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
  // Reduced motion: the bar is simply in its place (its slide away jumps, as every travel does).
  if (!anim || Tweens::ReducedMotion()) {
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
