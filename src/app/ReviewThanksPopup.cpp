/*
 * Shows a fixed thank-you card and hands the param's exit callback to the popup base, whose ToExit
 * the close button calls.
 */
#include "app/ReviewThanksPopup.h"

#include "app/HouseCard.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace Mahjong {

using namespace Platform;

ReviewThanksPopup& ReviewThanksPopup::Build(GameObject& canvas) {
  GameObject& root = HouseCard::Root(canvas, "ReviewThanksPopup");
  auto& popup = root.AddComponent<ReviewThanksPopup>();
  GameObject& panel = UiKit::Fill(root, "Panel");
  popup.SetPanel(&panel);
  // exitBtn is passed in to be set here; Init dereferences it, so the card must be built first.
  GameObject& card = HouseCard::Build(panel, "Thank you!", Color::Hex(0x2a4a6aff), popup.exitBtn);
  GameObject& body = UiKit::Rect(card, "Body", {0.5f, 0.5f}, {0, 60}, {HouseCard::Width - 80, 400});
  UiKit::Label(body, "Text", "Thank you for playing Lumora.", 44);
  panel.SetActive(false);
  return popup;
}

void ReviewThanksPopup::Init() {
  BasePopup::Init();
  exitBtn->onClick.Join([this] { ToExit(); });
}

void ReviewThanksPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  // Replaced at each show, so a null param drops the callback of an earlier one.
  onExit = param ? param->onExit : nullptr;
}

}  // namespace Mahjong
