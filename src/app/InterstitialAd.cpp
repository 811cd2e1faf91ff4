/*
 * Builds the house ad card hidden and runs it as a popup: Build keeps the close button, Init joins
 * it to the popup's exit, and Show takes over the caller's callback.
 */
#include "app/InterstitialAd.h"

#include "app/HouseCard.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/GameObject.h"

namespace Mahjong {

using namespace Platform;

InterstitialAd& InterstitialAd::Build(GameObject& canvas) {
  GameObject& root = HouseCard::Root(canvas, "InterstitialAd");
  auto& popup = root.AddComponent<InterstitialAd>();
  GameObject& panel = UiKit::Fill(root, "Panel");
  popup.SetPanel(&panel);
  GameObject& card = HouseCard::Build(panel, "Lumora", Color::Hex(0x3a5a3aff), popup.exitBtn);
  HouseCard::Body(card, "New tile sets and packs in every update.");
  panel.SetActive(false);
  return popup;
}

void InterstitialAd::Init() {
  BasePopup::Init();
  exitBtn->onClick.Join([this] { ToExit(); });
}

void InterstitialAd::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  // A null param clears the callback, so one left from an earlier showing cannot run again.
  onExit = param ? param->onExit : nullptr;
}

}  // namespace Mahjong
