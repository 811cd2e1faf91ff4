/*
 * Gives the house popups one shared look. A popup gets its object from Root, adds its own panel,
 * lets Build fill that panel with the dark layer and the card, and then puts its message in the
 * returned card with Body.
 */
#include "app/HouseCard.h"

#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace Mahjong::HouseCard {

using namespace Platform;

GameObject& Build(GameObject& panel, const std::string& title, Color color, Button*& close) {
  panel.AddComponent<CanvasGroup>();
  UiKit::Panel(panel, Color::Hex(0x000000e0));
  GameObject& card = UiKit::Rect(panel, "Card", {0.5f, 0.5f}, {0, 0}, {Width, 1200});
  UiKit::Panel(card, color);
  GameObject& titleBox = UiKit::Rect(card, "Title", {0.5f, 1}, {0, -80}, {Width - 80, 140});
  UiKit::Label(titleBox, "Text", title, 72);
  // The button comes back through `close` with no click handler; the popup joins its own.
  close = &UiKit::TextButton(card, "close", {0.5f, 0}, {0, 120}, {360, 140}, "Close", 50, Color::Hex(0x2f6f8fff));
  return card;
}

void Body(GameObject& card, const std::string& text) {
  GameObject& body = UiKit::Rect(card, "Body", {0.5f, 0.5f}, {0, 60}, {Width - 120, 400});
  UiKit::Label(body, "Text", text, 48).SetWrap(true);
}

GameObject& Root(GameObject& canvas, const std::string& name) { return UiKit::Fill(canvas, name); }

}  // namespace Mahjong::HouseCard
