/*
 * Builds the map cell once, with both of its faces and empty pictures, and repaints it in place
 * whenever Set is called. Set stores the ids, switches the faces, fills stars and icon, and leaves
 * the number to SetNumber, which draws it in digit pictures or, failing that, shows none. The
 * active flag of the first digit then tells Set whether the text label has to be drawn. Set and
 * SetNumber use the pointers that Build fills in, so a cell has to come from Build.
 */
#include "app/MapElementUI.h"

#include <algorithm>
#include <string>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "gameplay/AssetHolder.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

namespace Mahjong {

using namespace Platform;

namespace {

// The number's box on the right of the icon, and the height the digits are set at.
constexpr Vec2 NumberPos{54, 26}, NumberSize{104, 96};
constexpr float DigitHeight = 84, DigitOverlap = 8;

Image& Picture(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& o = UiKit::Rect(parent, name, {0.5f, 0.5f}, pos, size);
  Image& image = o.AddComponent<Image>();
  // Pictures let touches through, so a press on the icon or a digit still reaches the cell's
  // button.
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  return image;
}

}  // namespace

void Padlock(GameObject& parent, Vec2 pos, float scale) {
  GameObject& lock = UiKit::Rect(parent, "Lock", {0.5f, 0.5f}, pos, {60 * scale, 84 * scale});
  GameObject& shackle = UiKit::Rect(lock, "Shackle", {0.5f, 1}, {0, 0}, {42 * scale, 44 * scale});
  UiKit::Panel(shackle, Theme::TextLocked).SetRaycastTarget(false);
  // The hole is painted in the locked cell's colour, so the padlock looks right on that
  // background. The body is built last and covers the foot of the shackle.
  GameObject& hole = UiKit::Rect(shackle, "Hole", {0.5f, 0}, {0, 0}, {24 * scale, 34 * scale});
  UiKit::Panel(hole, Theme::CellLocked).SetRaycastTarget(false);
  GameObject& body = UiKit::Rect(lock, "Body", {0.5f, 0}, {0, 0}, {60 * scale, 46 * scale});
  UiKit::Panel(body, Theme::TextLocked).SetRaycastTarget(false);
}

MapElementUI& MapElementUI::Build(GameObject& parent, float size) {
  GameObject& cell = UiKit::Rect(parent, "map", {0.5f, 0.5f}, {0, 0}, {size, size});
  auto& ui = cell.AddComponent<MapElementUI>();
  ui.background = &cell.AddComponent<Image>(Theme::Cell);
  ui.onClick = &cell.AddComponent<Button>();
  ui.onClick->SetTargetGraphic(ui.background);
  // First of the cell's texts: the one the scripted `ui` reports.
  GameObject& name = UiKit::Rect(cell, "Name", {0.5f, 0.5f}, NumberPos, NumberSize);
  ui.nameTxt = &UiKit::Label(name, "Text", "", 72);

  ui.unlockedPanel = &UiKit::Fill(cell, "Unlocked");
  ui.mapIcon = &Picture(*ui.unlockedPanel, "Icon", {-50, 26}, {104, 136});
  GameObject& number = UiKit::Rect(*ui.unlockedPanel, "Number", {0.5f, 0.5f}, NumberPos, NumberSize);
  for (int i = 0; i < MaxDigits; ++i)
    ui.numbers[i] = &Picture(number, "Digit" + std::to_string(i), {0, 0}, {DigitHeight, DigitHeight});
  for (int i = 0; i < 3; ++i) {
    GameObject& star =
        UiKit::Rect(*ui.unlockedPanel, "Star" + std::to_string(i), {0.5f, 0.5f}, {(i - 1) * 58.f, -68}, {58, 58});
    ui.stars[i] = &UiKit::Label(star, "Text", "\u2605", 54, Theme::Gold);
  }
  ui.lockedPanel = &UiKit::Fill(cell, "Locked");
  Padlock(*ui.lockedPanel, {0, 0}, 1.1f);
  return ui;
}

void MapElementUI::Set(int pack, int map, int star, bool unlocked, std::function<void()> action) {
  packId = pack;
  mapId = map;
  // Star counts outside 0 to 3 are brought into that range: a 5 lights three stars and gives the
  // finished colour.
  const int shown = std::clamp(star, 0, 3);
  background->SetColor(!unlocked ? Theme::CellLocked : shown == 3 ? Theme::CellDone : Theme::Cell);
  unlockedPanel->SetActive(unlocked);
  lockedPanel->SetActive(!unlocked);
  nameTxt->SetText(unlocked ? std::to_string(map) : "");
  for (int i = 0; i < 3; ++i) {
    stars[i]->SetText(i < shown ? "\u2605" : "\u2606");
    stars[i]->SetColor(i < shown ? Theme::Gold : Theme::StarEmpty);
  }
  const AssetHolder* holder = AssetHolder::Instance();
  const Sprite icon = holder ? holder->GetMapIcon(pack, map) : Sprite{};
  mapIcon->SetSprite(icon);
  mapIcon->gameObject().SetActive(icon.Valid());
  SetNumber(map);
  // Has to follow SetNumber, since DigitsShown reads what that call has just set.
  nameTxt->SetEnabled(unlocked && !DigitsShown());
  onClick->SetInteractable(unlocked);
  // A cell is bound again and again; without the clear, a press would also run the actions of maps
  // it showed before.
  onClick->onClick.Clear();
  if (action) onClick->onClick.Join(std::move(action));
}

// SetNumber switches the first digit on exactly when it can draw the whole number, so this one
// flag answers for all.
bool MapElementUI::DigitsShown() const { return numbers[0]->gameObject().ActiveSelf(); }

void MapElementUI::SetNumber(int value) {
  const AssetHolder* holder = AssetHolder::Instance();
  const std::string text = std::to_string(value);
  std::array<Sprite, MaxDigits> digits{};
  // A number is drawn in full or not at all. Four characters, as in 1000, do not fit the three
  // pictures, and a minus sign would index a digit of -3; one digit without a picture also drops
  // the whole number.
  bool drawable = holder && value >= 0 && text.size() <= MaxDigits;
  for (size_t i = 0; drawable && i < text.size(); ++i) {
    digits[i] = holder->GetDigit(text[i] - '0');
    drawable = digits[i].Valid() && digits[i].Height() > 0;
  }
  const int count = drawable ? static_cast<int>(text.size()) : 0;
  // The digits' pictures are cut to their ink: one scale for all (the tallest digit's) and each
  // placed by its pivot, the centre line they were drawn on, so that they share a baseline.
  float tallest = 1;
  // All ten digits are measured, not just those shown, so cells with different numbers share one
  // scale. The start value of 1 keeps the division below away from zero.
  for (int d = 0; drawable && d < 10; ++d)
    tallest = std::max(tallest, static_cast<float>(holder->GetDigit(d).Height()));
  float k = DigitHeight / tallest;
  float total = 0;
  // With a tallest digit of 100, two digits 50 wide get k = 0.84 and 42 units each: 42 + 42 - 8 =
  // 76. They start at -38 and their centres land at -17 and 17.
  for (int i = 0; i < count; ++i) total += digits[i].Width() * k - (i > 0 ? DigitOverlap : 0);
  if (total > NumberSize.x) {
    k *= NumberSize.x / total;
    total = NumberSize.x;
  }
  float x = -total / 2;
  for (int i = 0; i < MaxDigits; ++i) {
    GameObject& o = numbers[i]->gameObject();
    o.SetActive(i < count);
    if (i >= count) continue;
    numbers[i]->SetSprite(digits[i]);
    const Vec2 size{digits[i].Width() * k, digits[i].Height() * k};
    RectTransform& rect = UiKit::RectOf(o);
    rect.SetSizeDelta(size);
    // A pivot in the middle gives no shift; a pivot at 0.25 on a digit 80 high lifts it by 20.
    rect.SetAnchoredPosition({x + size.x / 2, (0.5f - digits[i].pivot.y) * size.y});
    x += size.x - DigitOverlap;
  }
}

}  // namespace Mahjong
